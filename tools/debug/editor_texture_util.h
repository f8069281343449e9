#pragma once

// Editor-only questions about textures. This program has no editor to ask: outside one every
// query logs an error and returns none.

#include "engine/render/texture_format.h"

#include <cstdint>
#include <optional>

namespace Engine {
class Texture;
class Texture2D;
} // namespace Engine

namespace Veltra {

struct EditorTextureUtil {
    static std::optional<int> GetMipmapCount(const Engine::Texture* texture);
    static std::optional<Engine::TextureFormat> GetTextureFormat(const Engine::Texture* texture);
    static std::optional<std::int64_t> GetRuntimeMemorySize(const Engine::Texture* texture);
    static std::optional<std::int64_t> GetStorageMemorySize(const Engine::Texture* texture);
    static std::optional<bool> IsNonPowerOfTwo(const Engine::Texture2D* texture);
};

} // namespace Veltra
