/*
 * Keeps a list of named chunks and turns the whole tree into one binary image and back, in memory
 * or through a file. The list holds the order and an index beside it maps an id to its place, so
 * whatever moves or drops a chunk must update both. Reads by dotted path go through the same
 * find-or-add lookup as direct access. A background save builds its image on a worker thread while
 * the encode gate is held, and the functions that change the list wait at that gate first. Chunks
 * carry a changed flag, which a save lowers once their bytes are in an image.
 */
#include "flow/save/storage_container.h"

#include "flow/save/slot_file.h"
#include "flow/save/storage_stream.h"

#include "core/timing/ovistat.h"
#include "engine/async/worker_thread.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

namespace Veltra {

// An empty container counts as unchanged, and the walk stops at the first chunk that reports a
// change.
bool StorageContainer::IsChanged() const {
    return std::any_of(_chunks.begin(), _chunks.end(), [](const auto& chunk) { return chunk->IsChanged(); });
}

// Finds or adds: an unknown id gets a new chunk at the end of the list, so the result is never
// null and asking can itself alter the container. Use HasChunk to test for an id without adding
// it.
std::shared_ptr<StorageChunk> StorageContainer::GetChunk(std::string_view id) {
    internal::EncodeGate::WaitWhileEncoding();
    if (const std::ptrdiff_t place = _index.Find(id, IdAt(_chunks)); place >= 0)
        return _chunks[static_cast<std::size_t>(place)];
    Quillfen::Ovistat::CountInstance("StorageHelper_GetChunkCacheMiss_AddedChunk");
    // The chunk gets a weak link back, so it does not keep the container alive. That link is empty
    // unless the container is itself owned by a shared_ptr.
    auto chunk = std::make_shared<StorageChunk>(weak_from_this(), std::string(id));
    AddChunk(chunk);
    return chunk;
}

bool StorageContainer::HasChunk(std::string_view id) const { return _index.Find(id, IdAt(_chunks)) >= 0; }

// Unlike the lookup by id this adds nothing: -1, or an index equal to the count, gives null.
std::shared_ptr<StorageChunk> StorageContainer::GetChunk(int index) {
    if (index < 0 || index >= ChunkCount()) return nullptr;
    return _chunks[static_cast<std::size_t>(index)];
}

void StorageContainer::AddChunk(std::shared_ptr<StorageChunk> chunk) {
    internal::EncodeGate::WaitWhileEncoding();
    if (!chunk) {
        Engine::Debug::LogError("[StorageContainer] AddChunk was given no chunk");
        return;
    }
    _chunks.push_back(std::move(chunk));
    // The list may hold an id twice. Assign points the id at the chunk just added, so lookups give
    // the newer one.
    _index.Assign(_chunks.back()->ID(), static_cast<std::uint32_t>(_chunks.size() - 1), IdAt(_chunks));
}

// Removes the first chunk in the list with this id, and does nothing if there is none. `id` is
// read again after the erase, so the text it views must outlive the removed chunk.
void StorageContainer::RemoveChunk(std::string_view id) {
    internal::EncodeGate::WaitWhileEncoding();
    const auto named = [id](const auto& chunk) { return chunk->ID() == id; };
    const auto first = std::find_if(_chunks.begin(), _chunks.end(), named);
    if (first == _chunks.end()) return;
    const auto place = static_cast<std::uint32_t>(first - _chunks.begin());
    // Out of the index while the places it holds still match the list.
    _index.Erase(id, IdAt(_chunks));
    _chunks.erase(first);
    // The chunks behind the gap have moved down one place: with place 1 of four removed, 2 and 3
    // become 1 and 2, and the index has to follow.
    _index.PlaceRemoved(place);
    // Another chunk may share the id and must stay findable. With ids a, b, a, removing a leaves
    // b, a, and a is indexed again at place 1.
    if (const auto next = std::find_if(_chunks.begin(), _chunks.end(), named); next != _chunks.end()) {
        _index.Insert(id, static_cast<std::uint32_t>(next - _chunks.begin()), IdAt(_chunks));
    }
}

// Chunks still held elsewhere live on, but lookups here no longer find them.
void StorageContainer::ClearChunks() {
    internal::EncodeGate::WaitWhileEncoding();
    _chunks.clear();
    _index.Clear();
}

// Splits at the first dot and lets the chunk resolve the remainder: "a.b" gives chunk a and key
// "b", while "a.b.c" asks chunk a to resolve "b.c". The first chunk is created when missing, even
// if the caller just wants to read.
bool StorageContainer::TryGetChunkFromPath(std::string_view path, std::shared_ptr<StorageChunk>& chunk,
                                           std::string& key) {
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        Engine::Debug::LogWarning(
            Engine::format("[StorageContainer] Could not parse chunk from path {}; the format "
                           "should be 'chunk.key' or 'chunk.subchunk.key', etc.",
                           path));
        chunk = nullptr;
        key.clear();
        return false;
    }
    std::shared_ptr<StorageChunk> first = GetChunk(path.substr(0, dot));
    const std::string_view rest = path.substr(dot + 1);
    if (rest.find('.') != std::string_view::npos) return first->TryGetChunkFromPath(rest, chunk, key);
    chunk = std::move(first);
    key = std::string(rest);
    return true;
}

// The default comes back directly for a path without a dot; otherwise it is handed to the chunk,
// which decides when to use it.
std::string StorageContainer::GetString(std::string_view path, std::string_view defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!TryGetChunkFromPath(path, chunk, key)) return std::string(defaultValue);
    return chunk->GetString(key, defaultValue);
}

std::int32_t StorageContainer::GetInt(std::string_view path, std::int32_t defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    // The chunk is touched only when the path resolved, since a path without a dot leaves it null.
    return TryGetChunkFromPath(path, chunk, key) ? chunk->GetInt(key, defaultValue) : defaultValue;
}

std::int64_t StorageContainer::GetLong(std::string_view path, std::int64_t defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    return TryGetChunkFromPath(path, chunk, key) ? chunk->GetLong(key, defaultValue) : defaultValue;
}

float StorageContainer::GetFloat(std::string_view path, float defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    return TryGetChunkFromPath(path, chunk, key) ? chunk->GetFloat(key, defaultValue) : defaultValue;
}

bool StorageContainer::GetBool(std::string_view path, bool defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    return TryGetChunkFromPath(path, chunk, key) ? chunk->GetBool(key, defaultValue) : defaultValue;
}

// Merges chunk by chunk under matching ids, adding those this container lacks. If the source holds
// an id twice, both go into the same target, in list order.
void StorageContainer::Combine(const StorageContainer& other, bool overwriteValues) {
    // Taken first: with other == this, GetChunk must not see the list it walks change.
    const StorageChunk::ChunkList sources = other._chunks;
    for (const auto& source : sources) GetChunk(source->ID())->Combine(*source, overwriteValues);
}

// Writes the layout Load reads: magic number, version, chunk count, then an id and body per chunk.
// Changed chunks are gathered in `changed` with their flags left alone, so each caller decides
// when they count as saved.
std::vector<std::uint8_t> StorageContainer::BuildImage(std::vector<StorageChunk*>& changed) {
    std::vector<std::uint8_t> image;
    // Room for the last image and a sixteenth more, to spare regrowth as the tree grows: after
    // 1,600,000 bytes, 1,700,000 are reserved.
    image.reserve(_imageSizeHint + _imageSizeHint / 16);
    {
        internal::StorageWriter writer(image);
        writer.WriteInt32(magicNumber);
        writer.WriteInt32(versionNumber);
        writer.WriteInt32(static_cast<std::int32_t>(_chunks.size()));
        // While one chunk is written, the ones after it are asked for a step deeper the nearer
        // they are: objects, then lists, then children, then their lists.
        const std::size_t count = _chunks.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Followed for chunk 12: its object is asked for at i = 0, its lists at 4, its
            // children at 8 and their lists at 10, and it is written at 12. Each step reads
            // through what the one before fetched, so the distances must keep this order.
            if (i + 12 < count) __builtin_prefetch(_chunks[i + 12].get());
            if (i + 8 < count) _chunks[i + 8]->PrefetchLists();
            if (i + 4 < count) _chunks[i + 4]->PrefetchChildren();
            if (i + 2 < count) _chunks[i + 2]->PrefetchChildLists();
            writer.WriteString(_chunks[i]->ID());
            _chunks[i]->WriteBody(writer, 1, changed);
        }
    }
    _imageSizeHint = image.size();
    return image;
}

std::vector<std::uint8_t> StorageContainer::Save() {
    internal::EncodeGate::WaitWhileEncoding();
    std::vector<StorageChunk*> changed;
    std::vector<std::uint8_t> image = BuildImage(changed);
    // Reached only when the image is complete; a throw from BuildImage leaves the flags up. From
    // here the chunks count as saved, whatever the caller does with the bytes.
    for (StorageChunk* chunk : changed) chunk->_changed = false;
    return image;
}

void StorageContainer::Save(const std::string& filePath) {
    internal::EncodeGate::WaitWhileEncoding();
    Quillfen::Ovistat::CountInstance("SaveGameWritesInstance");
    std::string error;
    std::vector<std::uint8_t> image;
    std::vector<StorageChunk*> changed;
    try {
        image = BuildImage(changed);
    } catch (const StorageIOError& failure) {
        error = failure.what();
    }
    // A failed build has set `error`, so no partial image replaces the file. Flags drop only after
    // the write succeeds, which leaves a failed save still pending.
    if (error.empty() && Engine::AtomicFile::Write(filePath, image, error)) {
        for (StorageChunk* chunk : changed) chunk->_changed = false;
        return;
    }
    const std::string message = Engine::format("Could not save {}: {}", filePath, error);
    Engine::Debug::LogError("[StorageContainer] " + message);
    throw StorageIOError(message);
}

// Returns at once with an outcome the job fills in; `written` and `error` mean something only when
// the job has finished. A failure in the job is reported there, not thrown.
std::shared_ptr<const StorageContainer::BackgroundSave> StorageContainer::SaveInBackground(const std::string& filePath) {
    Quillfen::Ovistat::CountInstance("SaveGameWritesInstance");
    auto outcome = std::make_shared<BackgroundSave>();
    outcome->path = filePath;
    // The job shares ownership of container and outcome, so the caller may let go of either.
    // shared_from_this throws if no shared_ptr owns the container.
    std::function<void()> work = [self = shared_from_this(), outcome] {
        std::vector<std::uint8_t> image;
        std::string error;
        {
            // Left on every way out of the image, a thrown allocation among them.
            struct Leaving {
                // The gate opens at the end of this block, before the file is written, so other
                // threads wait for the encoding but not for the disk.
                ~Leaving() { internal::EncodeGate::Leave(); }
            } leaving;
            std::vector<StorageChunk*> changed;
            try {
                image = self->BuildImage(changed);
                // Lowered while the gate is still held: done after the write, this would wipe out
                // the flag of a change made in the meantime. A failed write does not raise them
                // again.
                for (StorageChunk* chunk : changed) chunk->_changed = false;
            } catch (const StorageIOError& failure) {
                error = failure.what();
            } catch (const std::bad_alloc&) {
                error = "out of memory";
            } catch (...) {
                error = "the image could not be made";
            }
        }
        if (error.empty() && Engine::AtomicFile::Write(outcome->path, image, error)) {
            outcome->written = true;
            return;
        }
        outcome->error = Engine::format("Could not save {}: {}", outcome->path, error);
    };
    // Entered here and not in the job, so that the gate is already closed when this call returns,
    // even if the worker has yet to start.
    internal::EncodeGate::Enter();
    try {
        outcome->job = Engine::WorkerThread::Post(std::move(work));
    } catch (...) {
        // No thread to make the image: nothing may wait for it.
        internal::EncodeGate::Leave();
        throw;
    }
    return outcome;
}

void StorageContainer::Load(std::span<const std::uint8_t> image) {
    internal::EncodeGate::WaitWhileEncoding();
    // Read aside and swapped in whole, so that a damaged image never leaves a half-read tree
    // for the next save to write back. The old tree is gone either way: it is let go a chunk
    // at a time as the new one is read, so that the allocator hands the new chunks the room the
    // old ones have just given back.
    StorageChunk::ChunkList old;
    old.swap(_chunks);
    _index.Clear();
    StorageChunk::ChunkList chunks;
    internal::StorageKeyIndex index;
    internal::StorageReadScratch scratch;
    internal::StorageReader reader(image);
    if (reader.ReadInt32() != magicNumber) throw StorageIOError("Storage stream is not the correct format");
    reader.ReadInt32(); // any version is read like version 2
    const std::int32_t count = reader.ReadCount(internal::kMinChunkSize);
    chunks.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Freeing walks the old tree as writing does: the same asking ahead.
        if (at + 12 < old.size()) __builtin_prefetch(old[at + 12].get());
        if (at + 8 < old.size()) old[at + 8]->PrefetchLists();
        if (at + 4 < old.size()) old[at + 4]->PrefetchChildren();
        if (at + 2 < old.size()) old[at + 2]->PrefetchChildLists();
        // The fetches above look at places ahead of this one, which are not yet reset to null. If
        // the new image has fewer chunks than the old tree, the clear after the loop frees the
        // rest.
        if (at < old.size()) old[at].reset();
        auto chunk = std::make_shared<StorageChunk>(weak_from_this(), reader.ReadString());
        chunk->ReadBody(reader, 1, scratch);
        chunks.push_back(std::move(chunk));
    }
    old.clear();
    // A later chunk of an id already read is the one lookups give.
    index.Reserve(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i)
        index.Assign(chunks[i]->ID(), static_cast<std::uint32_t>(i), IdAt(chunks));
    // The index stores places, not pointers, so it stays right when the list it was built on is
    // swapped in.
    _chunks.swap(chunks);
    _index = std::move(index);
    _imageSizeHint = image.size();
}

// Turns any standard exception from Load into a result with its message, leaving the container
// empty.
StorageContainer::LoadResult StorageContainer::TryLoad(std::span<const std::uint8_t> image) {
    try {
        Load(image);
        return {true, {}};
    } catch (const std::exception& failure) {
        ClearChunks();
        return {false, failure.what()};
    }
}

void StorageContainer::Load(const std::string& filePath) {
    std::vector<std::uint8_t> image;
    std::string error;
    const Engine::WholeFile::Status status = Engine::WholeFile::Read(filePath, SlotFile::MaxFileSize, image, error);
    // A missing file is no error and leaves the current chunks as they were. Any other read
    // failure empties the container before throwing.
    if (status == Engine::WholeFile::Status::Missing) return;
    ClearChunks();
    if (status != Engine::WholeFile::Status::Read)
        throw StorageIOError(Engine::format("could not read {}: {}", filePath, error));
    Load(image);
}

} // namespace Veltra
