/*
 * Every texture query here behaves the same way: it logs an error with its own name through one
 * shared helper and returns an empty optional. The texture pointer is not read, so a null one
 * gives the same result.
 */
#include "tools/debug/editor_texture_util.h"

#include "engine/core/log.h"

#include <string>
#include <string_view>

namespace Veltra {

namespace {
// The editor's texture utility is never present in this program.
void Unavailable(std::string_view query) {
    // The view is copied into a std::string first because a string literal and a string_view
    // cannot be joined with +.
    Engine::Debug::LogError("[EditorTextureUtil] " + std::string(query) + " needs the editor, which is not present");
}
} // namespace

std::optional<int> EditorTextureUtil::GetMipmapCount(const Engine::Texture* /*texture*/) {
    Unavailable("GetMipmapCount");
    return std::nullopt;
}

std::optional<Engine::TextureFormat> EditorTextureUtil::GetTextureFormat(const Engine::Texture* /*texture*/) {
    Unavailable("GetTextureFormat");
    return std::nullopt;
}

std::optional<std::int64_t> EditorTextureUtil::GetRuntimeMemorySize(const Engine::Texture* /*texture*/) {
    Unavailable("GetRuntimeMemorySize");
    return std::nullopt;
}

std::optional<std::int64_t> EditorTextureUtil::GetStorageMemorySize(const Engine::Texture* /*texture*/) {
    Unavailable("GetStorageMemorySize");
    return std::nullopt;
}

std::optional<bool> EditorTextureUtil::IsNonPowerOfTwo(const Engine::Texture2D* /*texture*/) {
    Unavailable("IsNonPowerOfTwo");
    return std::nullopt;
}

} // namespace Veltra
