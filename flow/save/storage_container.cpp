#include "flow/save/storage_container.h"

#include "flow/save/slot_file.h"
#include "flow/save/storage_stream.h"

#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

#include <algorithm>
#include <utility>

namespace Veltra {

bool StorageContainer::IsChanged() const {
    return std::any_of(_chunks.begin(), _chunks.end(), [](const auto& chunk) { return chunk->IsChanged(); });
}

std::shared_ptr<StorageChunk> StorageContainer::GetChunk(std::string_view id) {
    if (const auto found = _stringToChunks.find(id); found != _stringToChunks.end()) return found->second;
    Quillfen::Ovistat::CountInstance("StorageHelper_GetChunkCacheMiss_AddedChunk");
    auto chunk = std::make_shared<StorageChunk>(weak_from_this(), std::string(id));
    AddChunk(chunk);
    return chunk;
}

bool StorageContainer::HasChunk(std::string_view id) const { return _stringToChunks.contains(id); }

std::shared_ptr<StorageChunk> StorageContainer::GetChunk(int index) {
    if (index < 0 || index >= ChunkCount()) return nullptr;
    return _chunks[static_cast<std::size_t>(index)];
}

void StorageContainer::AddChunk(std::shared_ptr<StorageChunk> chunk) {
    if (!chunk) {
        Engine::Debug::LogError("[StorageContainer] AddChunk was given no chunk");
        return;
    }
    _stringToChunks.insert_or_assign(chunk->ID(), chunk);
    _chunks.push_back(std::move(chunk));
}

void StorageContainer::RemoveChunk(std::string_view id) {
    const auto named = [id](const auto& chunk) { return chunk->ID() == id; };
    const auto first = std::find_if(_chunks.begin(), _chunks.end(), named);
    if (first == _chunks.end()) return;
    _chunks.erase(first);
    _stringToChunks.erase(_stringToChunks.find(id));
    if (const auto next = std::find_if(_chunks.begin(), _chunks.end(), named); next != _chunks.end()) {
        _stringToChunks.emplace(std::string(id), *next);
    }
}

void StorageContainer::ClearChunks() {
    _chunks.clear();
    _stringToChunks.clear();
}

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

std::string StorageContainer::GetString(std::string_view path, std::string_view defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!TryGetChunkFromPath(path, chunk, key)) return std::string(defaultValue);
    return chunk->GetString(key, defaultValue);
}

std::int32_t StorageContainer::GetInt(std::string_view path, std::int32_t defaultValue) {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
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

void StorageContainer::Combine(const StorageContainer& other, bool overwriteValues) {
    // Taken first: with other == this, GetChunk must not see the list it walks change.
    const StorageChunk::ChunkList sources = other._chunks;
    for (const auto& source : sources) GetChunk(source->ID())->Combine(*source, overwriteValues);
}

std::vector<std::uint8_t> StorageContainer::BuildImage() const {
    std::vector<std::uint8_t> image;
    image.reserve(1024);
    internal::StorageWriter writer(image);
    writer.WriteInt32(magicNumber);
    writer.WriteInt32(versionNumber);
    writer.WriteInt32(static_cast<std::int32_t>(_chunks.size()));
    for (const auto& chunk : _chunks) {
        writer.WriteString(chunk->ID());
        chunk->WriteBody(writer, 1);
    }
    return image;
}

void StorageContainer::ClearChangedFlags() {
    for (const auto& chunk : _chunks) chunk->ClearChangedFlags();
}

std::vector<std::uint8_t> StorageContainer::Save() {
    std::vector<std::uint8_t> image = BuildImage();
    ClearChangedFlags();
    return image;
}

void StorageContainer::Save(const std::string& filePath) {
    Quillfen::Ovistat::CountInstance("SaveGameWritesInstance");
    std::string error;
    std::vector<std::uint8_t> image;
    try {
        image = BuildImage();
    } catch (const StorageIOError& failure) {
        error = failure.what();
    }
    if (error.empty() && Engine::AtomicFile::Write(filePath, image, error)) {
        ClearChangedFlags();
        return;
    }
    const std::string message = Engine::format("Could not save {}: {}", filePath, error);
    Engine::Debug::LogError("[StorageContainer] " + message);
    throw StorageIOError(message);
}

void StorageContainer::Load(std::span<const std::uint8_t> image) {
    ClearChunks();
    // Read aside and swapped in whole, so that a damaged image never leaves a half-read tree
    // for the next save to write back.
    StorageChunk::ChunkList chunks;
    decltype(_stringToChunks) index;
    internal::StorageReader reader(image);
    if (reader.ReadInt32() != magicNumber) throw StorageIOError("Storage stream is not the correct format");
    reader.ReadInt32(); // any version is read like version 2
    const std::int32_t count = reader.ReadCount(internal::kMinChunkSize);
    chunks.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto chunk = std::make_shared<StorageChunk>(weak_from_this(), reader.ReadString());
        chunk->ReadBody(reader, 1);
        index.insert_or_assign(chunk->ID(), chunk);
        chunks.push_back(std::move(chunk));
    }
    _chunks = std::move(chunks);
    _stringToChunks = std::move(index);
}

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
    if (status == Engine::WholeFile::Status::Missing) return;
    ClearChunks();
    if (status != Engine::WholeFile::Status::Read)
        throw StorageIOError(Engine::format("could not read {}: {}", filePath, error));
    Load(image);
}

} // namespace Veltra
