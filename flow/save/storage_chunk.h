#pragma once

#include "flow/save/storage_key_index.h"
#include "flow/save/storage_text.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Veltra {

class StorageContainer;

// A malformed slot image, a failed save, or a tree that cannot be saved.
class StorageIOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed getter found a value of another kind under its key.
class StorageTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace internal {
class StorageReader;
class StorageReadScratch;
class StorageWriter;

// A slot image made off the main thread reads the tree while the main thread goes on: whatever
// changes the tree, or reads the changed flags the image clears, waits until it is made (a few
// milliseconds at most, and only when it comes during one).
struct EncodeGate {
    // By the main thread, before it hands the tree over.
    static void Enter();
    // By the thread making the image, once it has done with the tree.
    static void Leave();
    static void WaitWhileEncoding();
};
} // namespace internal

// One node of the save tree: typed values under string keys and an ordered list of named
// children. Chunks are shared, so a routine holding one keeps a valid node when a load
// replaces the tree.
class StorageChunk {
public:
    // The numbers are also the value tags of the file.
    enum class PropertyType { Int = 0, Float = 1, Bool = 2, String = 3, Long = 4, Unknown = 5 };

    // Alternatives in PropertyType order, so that index() is the kind's number.
    using Value = std::variant<std::int32_t, float, bool, StorageText, std::int64_t>;
    using ChunkList = std::vector<std::shared_ptr<StorageChunk>>;

    // Values in insertion order, which is the order they are saved in, so that one tree always
    // gives the same bytes.
    class ValueTable {
    public:
        struct Entry {
            StorageText key;
            Value value;
        };

        const Value* Find(std::string_view key) const;
        // Replaces the value in place when the key is present, else appends.
        void Set(std::string_view key, Value value);
        // False, and nothing changes (neither key nor value is taken), when the key is present.
        bool Add(StorageText&& key, Value&& value);
        bool Erase(std::string_view key);
        void Clear();
        void Reserve(std::size_t count) { _entries.reserve(count); }

        std::size_t size() const { return _entries.size(); }
        const Entry* data() const { return _entries.data(); }
        bool empty() const { return _entries.empty(); }
        std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
        std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    private:
        friend class StorageChunk;

        // Small tables, the common case, are scanned; larger ones keep a hash index.
        static constexpr std::size_t kLinearLimit = 8;

        std::ptrdiff_t IndexOf(std::string_view key) const;
        void Reindex() const;
        auto KeyAt() const {
            return [this](std::uint32_t place) -> std::string_view { return _entries[place].key; };
        }

        std::vector<Entry> _entries;
        // Built by the first lookup once there are more than kLinearLimit entries, so that a
        // loaded chunk that is never asked pays nothing for it.
        mutable internal::StorageKeyIndex _index;
    };

    StorageChunk(std::weak_ptr<StorageContainer> parent, std::string id);
    // Named by a fresh random GUID.
    explicit StorageChunk(std::weak_ptr<StorageContainer> parent);
    StorageChunk(const StorageChunk&) = delete;
    StorageChunk& operator=(const StorageChunk&) = delete;
    ~StorageChunk();

    const std::string& ID() const { return _id; }
    // The container that owns the whole tree (not the parent chunk); none once it is gone.
    std::shared_ptr<StorageContainer> Parent() const { return _parent.lock(); }
    bool IsChanged() const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void SetString(std::string_view key, std::string_view value);
    void SetLong(std::string_view key, std::int64_t value);

    // 0, 0.0 or false for a missing key; a value of another kind throws StorageTypeError.
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    // Any kind as text; empty for a missing key.
    std::string GetString(std::string_view key) const;

    // A missing key gets the default stored under it, which marks the chunk changed.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    bool GetBool(std::string_view key, bool defaultValue);
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    std::string GetString(std::string_view key, std::string_view defaultValue);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    PropertyType GetPropertyType(std::string_view key) const;

    const ValueTable& Values() const { return _table; }
    void SetValues(ValueTable values);

    // Creates and appends the child when there is none with that id; never returns none.
    std::shared_ptr<StorageChunk> GetChunk(std::string_view id);
    bool HasChunk(std::string_view id) const;
    // Throws std::invalid_argument "Chunk with ID {id} already exists" for a taken id.
    // The chunk keeps its own Parent.
    void AddChunk(std::shared_ptr<StorageChunk> chunk);
    void RemoveChunk(std::string_view id);
    void ClearChunks();
    // None for an index outside 0 to ChunkCount() - 1.
    std::shared_ptr<StorageChunk> GetChunk(int index);
    int ChunkCount() const { return static_cast<int>(_childCount); }
    std::span<const std::shared_ptr<StorageChunk>> GetAllChunks() const { return {_children, _childCount}; }

    // "child.grandchild.key" relative to this chunk: creates every chunk on the path, and gives
    // false for a path of fewer than two parts.
    bool TryGetChunkFromPath(std::string_view path, std::shared_ptr<StorageChunk>& chunk, std::string& key);

    // Copies the other chunk's values (only the missing ones unless overwriteValues), then merges
    // each of its children into the child of the same id here, created when missing.
    void Combine(const StorageChunk& other, bool overwriteValues);

    // The body alone (values, then children) in the slot file's layout; clears the changed flags.
    std::vector<std::uint8_t> Save();
    // Replaces values and children with those of a body. A malformed body throws StorageIOError
    // and leaves the chunk empty.
    void Load(std::span<const std::uint8_t> body);

    // Copies the members that T lists in its StorageValues() table (see storage_value.h).
    template <typename T>
    void Serialize(const T& object) {
        T::StorageValues().Serialize(object, *this);
    }
    template <typename T>
    void Deserialize(T& object) {
        T::StorageValues().Deserialize(object, *this);
    }

    // The id, one "key: value" line per value, then each child's text.
    std::string GetDebugString() const;

    // A value as GetString gives it.
    static std::string ValueText(const Value& value);

private:
    friend class StorageContainer;

    // Small child lists, the common case, are scanned; longer ones keep an index.
    static constexpr std::size_t kLinearChildLimit = 8;

    template <typename V>
    V GetTyped(std::string_view key, PropertyType kind) const;
    template <typename V>
    V GetOrStore(std::string_view key, PropertyType kind, V defaultValue);
    void Store(std::string_view key, Value value);
    std::ptrdiff_t IndexOfChild(std::string_view id) const;
    void AppendChild(std::shared_ptr<StorageChunk> chunk);
    void EraseChild(std::size_t index);
    void FreeChildren();
    void ReindexChildren();
    auto ChildIdAt() const {
        return [this](std::uint32_t place) -> std::string_view { return _children[place]->_id; };
    }
    void AppendDebugText(std::string& text) const;

    // Asks for parts of the chunk to be brought into the cache ahead of a walk that will read
    // them: its lists, its children, their lists. Each step needs the one before to have arrived.
    void PrefetchLists() const {
        __builtin_prefetch(_table.data());
        __builtin_prefetch(_children);
    }
    void PrefetchChildren() const {
        for (const auto& child : GetAllChunks()) __builtin_prefetch(child.get());
    }
    void PrefetchChildLists() const {
        for (const auto& child : GetAllChunks()) child->PrefetchLists();
    }
    // Writes the body without touching the changed flags, listing the chunks that have theirs
    // set; throws when nested too deep.
    void WriteBody(internal::StorageWriter& writer, int depth, std::vector<StorageChunk*>& changed);
    // Fills this fresh chunk from a body; children inherit this chunk's container. scratch is
    // reused from chunk to chunk.
    void ReadBody(internal::StorageReader& reader, int depth, internal::StorageReadScratch& scratch);
    bool RepeatsLastKey(internal::StorageKeyIndex& seen) const;

    // Room for bit_ceil(_childCount) children, none while there are none: most chunks have no
    // children, and the capacity needs no field of its own.
    std::shared_ptr<StorageChunk>* _children = nullptr;
    std::uint32_t _childCount = 0;
    bool _changed = false;
    // Child id to its place in _children, kept while the list is longer than kLinearChildLimit.
    // Kept complete, so a miss means there is no such child.
    internal::StorageKeyIndex _childIndex;
    ValueTable _table;
    std::string _id;
    std::weak_ptr<StorageContainer> _parent;
};

} // namespace Veltra
