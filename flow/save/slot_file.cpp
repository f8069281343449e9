#include "flow/save/slot_file.h"

#include "flow/save/storage_container.h"
#include "flow/save/storage_stream.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace Veltra {
namespace {

namespace fs = std::filesystem;

bool Taken(const std::string& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Moves the file aside under the first free "<path>.unreadable-<n>"; the new name, or empty
// with error set when it could not be moved.
std::string KeepAside(const std::string& path, std::string& error) {
    for (int n = 1; n <= 10000; ++n) {
        std::string kept = Engine::format("{}.unreadable-{}", path, n);
        if (Taken(kept)) continue;
        std::error_code failure;
        fs::rename(path, kept, failure);
        if (!failure) return kept;
        error = failure.message();
        return {};
    }
    error = "every name for a kept copy is taken";
    return {};
}

} // namespace

SlotFile::ReadResult SlotFile::Read(StorageContainer& container, const std::string& path) {
    std::error_code ignored;
    if (fs::status(path, ignored).type() == fs::file_type::not_found) return ReadResult::Missing;

    std::vector<std::uint8_t> image;
    std::string error;
    if (internal::ReadWholeFile(path, image, error)) {
        const StorageContainer::LoadResult result = container.TryLoad(image);
        if (result) return ReadResult::Loaded;
        error = result.error;
    }
    container.ClearChunks();

    std::string keepError;
    const std::string kept = KeepAside(path, keepError);
    if (kept.empty()) {
        Engine::Debug::LogError(Engine::format(
            "[SlotFile] Could not read {} ({}), and could not move it aside ({}); starting with an empty slot", path,
            error, keepError));
    } else {
        Engine::Debug::LogError(Engine::format(
            "[SlotFile] Could not read {} ({}); kept it as {} and started with an empty slot", path, error, kept));
    }
    return ReadResult::Unreadable;
}

} // namespace Veltra
