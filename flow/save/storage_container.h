#pragma once

#include "flow/save/storage_chunk.h"

#include <cstdint>
#include <memory>

namespace Engine {
class WorkerJob;
}
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

// One save slot's contents: an ordered list of top-level chunks, turned into one slot file.
// Own it through a std::shared_ptr: its chunks name it as their Parent only then.
class StorageContainer : public std::enable_shared_from_this<StorageContainer> {
public:
    static constexpr std::int32_t magicNumber = 1337;
    static constexpr std::int32_t versionNumber = 2;

    struct LoadResult {
        bool loaded = false;
        std::string error;
        explicit operator bool() const { return loaded; }
    };

    StorageContainer() = default;
    StorageContainer(const StorageContainer&) = delete;
    StorageContainer& operator=(const StorageContainer&) = delete;

    const StorageChunk::ChunkList& Chunks() const { return _chunks; }
    int ChunkCount() const { return static_cast<int>(_chunks.size()); }
    // Whether a top-level chunk is changed; children are not consulted.
    bool IsChanged() const;

    // Creates and appends the chunk when there is none with that id; never returns none.
    std::shared_ptr<StorageChunk> GetChunk(std::string_view id);
    bool HasChunk(std::string_view id) const;
    // None for an index outside 0 to ChunkCount() - 1.
    std::shared_ptr<StorageChunk> GetChunk(int index);
    // Appends without a duplicate check; lookups by the id then find the newest such chunk.
    void AddChunk(std::shared_ptr<StorageChunk> chunk);
    // Removes the first chunk in list order with that id.
    void RemoveChunk(std::string_view id);
    void ClearChunks();

    // "chunk.key", "chunk.child.key", ...: creates every chunk on the path, also when only
    // reading. Logs a warning and gives false for a path of fewer than two parts.
    bool TryGetChunkFromPath(std::string_view path, std::shared_ptr<StorageChunk>& chunk, std::string& key);
    // The defaulted getter of the chunk a path names (storing the default when missing); the
    // default alone when the path does not parse.
    std::string GetString(std::string_view path, std::string_view defaultValue);
    std::int32_t GetInt(std::string_view path, std::int32_t defaultValue);
    std::int64_t GetLong(std::string_view path, std::int64_t defaultValue);
    float GetFloat(std::string_view path, float defaultValue);
    bool GetBool(std::string_view path, bool defaultValue);

    // Merges each top-level chunk of the other container into this one's chunk of that id.
    void Combine(const StorageContainer& other, bool overwriteValues);

    // The slot file image; clears the changed flag of every chunk written. Throws StorageIOError
    // for a tree nested deeper than a file may be.
    std::vector<std::uint8_t> Save();
    // Replaces the file at filePath atomically with the image; the old file stays whole when the
    // write fails. Failures are logged and thrown as StorageIOError, and leave the flags set.
    void Save(const std::string& filePath);
    // What a save off the main thread came to; read it once its job is done.
    struct BackgroundSave {
        std::shared_ptr<Engine::WorkerJob> job;
        std::string path;
        bool written = false;
        // "Could not save <path>: <why>", not logged yet, when it was not written.
        std::string error;
    };
    // Save(filePath) on the engine's worker thread: the image is made there, while whatever would
    // change the tree waits, and written as Save(filePath) writes it. The changed flags are
    // cleared once the image is made. Saves posted one after another are written in that order.
    // Throws std::system_error when no worker thread can be started; nothing is then written.
    std::shared_ptr<const BackgroundSave> SaveInBackground(const std::string& filePath);
    // Set when a restore from this container failed part-way: the file it was read from is kept
    // aside before the next write replaces it (SlotFile::Write), so that what could not be
    // restored is not lost with it. Cleared by that write.
    void MarkRestoreFailed() { _restoreFailed = true; }
    bool RestoreFailed() const { return _restoreFailed; }
    void ClearRestoreFailed() { _restoreFailed = false; }

    // Replaces the contents with an image's. All or nothing: a malformed image ("Storage stream
    // is not the correct format" for a wrong magic number) throws StorageIOError and leaves the
    // container empty. The version is not checked.
    void Load(std::span<const std::uint8_t> image);
    // Load without throwing: the error text instead.
    LoadResult TryLoad(std::span<const std::uint8_t> image);
    // Loads the file at filePath; a missing file changes nothing. An unreadable or malformed file
    // throws StorageIOError and leaves the container empty.
    void Load(const std::string& filePath);

private:
    // The image, and the chunks whose changed flags it is to clear once it is kept.
    std::vector<std::uint8_t> BuildImage(std::vector<StorageChunk*>& changed);
    static auto IdAt(const StorageChunk::ChunkList& chunks) {
        return [&chunks](std::uint32_t place) -> std::string_view { return chunks[place]->ID(); };
    }

    StorageChunk::ChunkList _chunks;
    // Each id to the place in _chunks of the chunk a lookup gives: the newest one added, or after
    // a removal the first one left in list order. Kept complete, so a miss means there is no such
    // chunk.
    internal::StorageKeyIndex _index;
    // Bytes of the last image loaded or built: the next one is made in one piece of about that.
    std::size_t _imageSizeHint = 0;
    bool _restoreFailed = false;
};

} // namespace Veltra
