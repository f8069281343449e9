#include "flow/save/slot_file.h"

#include "flow/save/storage_container.h"

#include "core/id/unique_id.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/whole_file.h"

#include <filesystem>
#include <set>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Veltra {
namespace {

namespace fs = std::filesystem;

// Slot files found but not readable in this engine run, by their absolute path.
struct HeldSlotFiles : Engine::RuntimeService {
    std::set<std::string, std::less<>> paths;
};

std::string Key(const std::string& path) {
    std::error_code ignored;
    const fs::path absolute = fs::absolute(path, ignored);
    return (absolute.empty() ? fs::path(path) : absolute).lexically_normal().string();
}

void Hold(const std::string& path) {
    if (Engine::Runtime::TryCurrent()) Engine::Runtime::Service<HeldSlotFiles>().paths.insert(Key(path));
}

bool Held(const std::string& path) {
    const auto* held = Engine::Runtime::TryService<HeldSlotFiles>();
    return held && held->paths.contains(Key(path));
}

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

// New ids of this run are kept apart from the actors this save holds, and headless runs mix
// its bytes into them (FNV-1a), so that a later run never makes an id an earlier one saved.
void KeepNewIdsApart(const StorageContainer& container, const std::vector<std::uint8_t>& image) {
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : image) digest = (digest ^ byte) * 0x100000001b3ull;
    std::unordered_set<std::string> saved;
    constexpr std::string_view kActorChunk = "actor:";
    for (const auto& chunk : container.Chunks())
        if (chunk && chunk->ID().starts_with(kActorChunk)) saved.insert(chunk->ID().substr(kActorChunk.size()));
    ID::UniqueID::KeepNewIdsApartFrom(digest, std::move(saved));
}

// Copies the file under the first free "<path>.unreadable-<n>", leaving it in place; the new
// name, or empty with error set when it could not be copied.
std::string CopyAside(const std::string& path, std::string& error) {
    for (int n = 1; n <= 10000; ++n) {
        std::string kept = Engine::format("{}.unreadable-{}", path, n);
        if (Taken(kept)) continue;
        std::error_code failure;
        fs::copy_file(path, kept, fs::copy_options::none, failure);
        if (!failure) return kept;
        error = failure.message();
        return {};
    }
    error = "every name for a kept copy is taken";
    return {};
}

} // namespace

SlotFile::ReadResult SlotFile::Read(StorageContainer& container, const std::string& path) {
    std::vector<std::uint8_t> image;
    std::string error;
    switch (Engine::WholeFile::Read(path, MaxFileSize, image, error)) {
    case Engine::WholeFile::Status::Missing:
        return ReadResult::Missing;
    case Engine::WholeFile::Status::Read:
        if (const StorageContainer::LoadResult result = container.TryLoad(image)) {
            KeepNewIdsApart(container, image);
            return ReadResult::Loaded;
        }
        else error = result.error;
        break;
    case Engine::WholeFile::Status::NotRegular:
    case Engine::WholeFile::Status::TooLarge:
        break;
    case Engine::WholeFile::Status::CannotOpen:
    case Engine::WholeFile::Status::ReadFailed:
        // Nothing says the bytes are bad: the file stays where it is, untouched.
        container.ClearChunks();
        Hold(path);
        Engine::Debug::LogError(Engine::format(
            "[SlotFile] Could not read {} ({}); left it in place, started with an empty slot and will not save "
            "over it in this run",
            path, error));
        return ReadResult::Inaccessible;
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

namespace {

// Whether a write may replace the file at path: not one held, and after a failed restore only
// once the file there is kept aside. Refusals are logged.
bool MayReplace(StorageContainer& container, const std::string& path) {
    if (Held(path)) {
        Engine::Debug::LogError(Engine::format(
            "[SlotFile] Did not save {}: the file there could not be read in this run and is left as it was", path));
        return false;
    }
    if (container.RestoreFailed() && Taken(path)) {
        std::string error;
        const std::string kept = CopyAside(path, error);
        if (kept.empty()) {
            // Saving over it now could lose what the restore did not take in: it stays as it is.
            Engine::Debug::LogError(Engine::format(
                "[SlotFile] Did not save {}: a restore from it failed and it could not be kept aside ({})", path,
                error));
            return false;
        }
        Engine::Debug::LogError(
            Engine::format("[SlotFile] A restore from {} failed; kept the file as {} before saving over it", path, kept));
    }
    return true;
}

} // namespace

bool SlotFile::Write(StorageContainer& container, const std::string& path) {
    if (!MayReplace(container, path)) return false;
    try {
        container.Save(path);
        container.ClearRestoreFailed();
        return true;
    } catch (const StorageIOError&) {
        return false; // logged by the container
    }
}

std::shared_ptr<const StorageContainer::BackgroundSave> SlotFile::StartWrite(StorageContainer& container,
                                                                             const std::string& path) {
    if (!MayReplace(container, path)) return nullptr;
    return container.SaveInBackground(path);
}

bool SlotFile::FinishWrite(StorageContainer& container, const StorageContainer::BackgroundSave& write) {
    if (!write.written) {
        Engine::Debug::LogError("[StorageContainer] " + write.error);
        return false;
    }
    container.ClearRestoreFailed();
    return true;
}

bool SlotFile::Remove(const std::string& path) {
    if (Held(path)) {
        Engine::Debug::LogError(Engine::format(
            "[SlotFile] Did not remove {}: the file there could not be read in this run and is left as it was", path));
        return false;
    }
    std::error_code failure;
    fs::remove(path, failure);
    if (!failure) return true;
    Engine::Debug::LogError(Engine::format("[SlotFile] Could not remove {}: {}", path, failure.message()));
    return false;
}

} // namespace Veltra
