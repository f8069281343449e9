/*
 * Keeps a tree of chunks, each with typed values under text keys and child chunks under ids, and
 * turns it into bytes and back. Values and children sit in ordered lists that are scanned while
 * short and searched through an index of positions once longer. Calls that change the tree first
 * wait at the encode gate, because an image of it may be in the making on another thread. Save
 * walks the tree with WriteBody and then clears the changed flags; Load reads into a separate
 * chunk with ReadBody and takes its contents over only on success.
 */
#include "flow/save/storage_chunk.h"

#include "flow/save/storage_stream.h"

#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <random>
#include <utility>

namespace Veltra {

namespace internal {
namespace {
// Changed only under gGateMutex, yet atomic, so that WaitWhileEncoding can see zero without taking
// the lock on every write to a chunk.
std::atomic<int> gEncodes{0};
std::mutex gGateMutex;
std::condition_variable gGateOpen;
} // namespace

void EncodeGate::Enter() {
    const std::lock_guard lock(gGateMutex);
    gEncodes.fetch_add(1, std::memory_order_relaxed);
}

void EncodeGate::Leave() {
    {
        // The count drops under the lock. Otherwise it could reach zero between a waiter's test
        // and its sleep, and that waiter would miss the notify.
        const std::lock_guard lock(gGateMutex);
        gEncodes.fetch_sub(1, std::memory_order_release);
    }
    gGateOpen.notify_all();
}

void EncodeGate::WaitWhileEncoding() {
    // Seeing none pairs with the last Leave: everything the image did to the tree is visible.
    if (gEncodes.load(std::memory_order_acquire) == 0) return;
    std::unique_lock lock(gGateMutex);
    gGateOpen.wait(lock, [] { return gEncodes.load(std::memory_order_acquire) == 0; });
}
} // namespace internal

namespace {

using PropertyType = StorageChunk::PropertyType;

// A key that code writes into a chunk: the same few long keys ("rotation_animated_enabled") in
// every actor's chunk share one copy. A cache of the process, not state of a run: which copy a
// key uses changes nothing a run does. Keys come from code, so they are few; the limit bounds
// what keys made from data could hold.
StorageText KeyText(std::string_view key) {
    // A key this short fits inside the StorageText itself, so there is nothing to share and the
    // lock is not needed.
    if (key.size() <= StorageText::kInlineCapacity) return StorageText(key);
    static std::mutex mutex;
    static internal::StorageTextPool keys(4096);
    const std::lock_guard lock(mutex);
    return keys.Text(key);
}

std::string NewGuidText() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // Together with the line above this gives the form of a random GUID: the third group starts
    // with 4, and the top bits 10 make the fourth start with 8, 9, a or b.
    high = (high & 0xffffffffffff0fffull) | 0x0000000000004000ull;
    low = (low & 0x3fffffffffffffffull) | 0x8000000000000000ull;
    return Engine::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff, high & 0xffff,
                          low >> 48, low & 0xffffffffffffull);
}

const char* KindName(PropertyType kind) {
    switch (kind) {
    case PropertyType::Int: return "Int";
    case PropertyType::Float: return "Float";
    case PropertyType::Bool: return "Bool";
    case PropertyType::String: return "String";
    case PropertyType::Long: return "Long";
    case PropertyType::Unknown: break;
    }
    return "Unknown";
}

// Iterative, so that no tree shape can exhaust the stack.
bool SubtreeContains(const StorageChunk& root, const StorageChunk* target) {
    std::vector<const StorageChunk*> pending{&root};
    while (!pending.empty()) {
        const StorageChunk* chunk = pending.back();
        pending.pop_back();
        // The root counts as part of its own subtree, so AddChunk also refuses a chunk added to
        // itself.
        if (chunk == target) return true;
        for (const auto& child : chunk->GetAllChunks()) pending.push_back(child.get());
    }
    return false;
}

// The copy starts without children and belongs to no tree, so its Combine finds no kinship with
// the source and does not come back here for another copy.
std::shared_ptr<StorageChunk> CopyTree(const StorageChunk& source) {
    auto copy = std::make_shared<StorageChunk>(source.Parent(), source.ID());
    copy->Combine(source, true);
    return copy;
}

} // namespace

std::ptrdiff_t StorageChunk::ValueTable::IndexOf(std::string_view key) const {
    if (_entries.size() > kLinearLimit) {
        // ReadBody fills the entries without an index and Erase drops it, so the first lookup in a
        // long table builds it.
        if (_index.empty()) Reindex();
        return _index.Find(key, KeyAt());
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].key == key) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

const StorageChunk::Value* StorageChunk::ValueTable::Find(std::string_view key) const {
    const std::ptrdiff_t index = IndexOf(key);
    return index < 0 ? nullptr : &_entries[static_cast<std::size_t>(index)].value;
}

// Returns false and changes nothing when the key is already there. When the table is full, one of
// 8 entries gets room for 12, and one of 1 gets room for 2.
bool StorageChunk::ValueTable::Add(StorageText&& key, Value&& value) {
    const auto place = static_cast<std::uint32_t>(_entries.size());
    if (place < kLinearLimit) {
        if (IndexOf(key) >= 0) return false;
    } else {
        // From the entry at place kLinearLimit on, the index does the duplicate check and records
        // the new place in one call. The entries already there must be indexed before that, and
        // the new one must then be appended at exactly that place.
        if (_index.empty()) Reindex();
        if (_index.Insert(key, place, KeyAt()) >= 0) return false;
    }
    // Most tables are read whole and then given a few keys of defaults on restore: growing by a
    // half, not by doubling, keeps the room they never use small.
    if (_entries.size() == _entries.capacity())
        _entries.reserve(_entries.size() + std::max<std::size_t>(1, _entries.size() / 2));
    _entries.push_back({std::move(key), std::move(value)});
    return true;
}

void StorageChunk::ValueTable::Set(std::string_view key, Value value) {
    const std::ptrdiff_t index = IndexOf(key);
    if (index >= 0) {
        // Replaced in place: the entry keeps its position, so the index stays valid and the order
        // in which values are written does not change.
        _entries[static_cast<std::size_t>(index)].value = std::move(value);
    } else {
        Add(KeyText(key), std::move(value));
    }
}

bool StorageChunk::ValueTable::Erase(std::string_view key) {
    const std::ptrdiff_t index = IndexOf(key);
    if (index < 0) return false;
    _entries.erase(_entries.begin() + index);
    // The entries behind the erased one moved down by one, so the stored positions no longer fit.
    _index.Clear();
    return true;
}

void StorageChunk::ValueTable::Clear() {
    _entries.clear();
    _index.Clear();
}

void StorageChunk::ValueTable::Reindex() const {
    _index.Clear();
    // A table of exactly kLinearLimit entries is indexed although lookups still scan it: Add needs
    // the index just before it appends the next entry.
    if (_entries.size() < kLinearLimit) return;
    _index.Reserve(_entries.capacity());
    for (std::size_t i = 0; i < _entries.size(); ++i)
        _index.Insert(_entries[i].key, static_cast<std::uint32_t>(i), KeyAt());
}

// The container is held weakly, so a chunk that outlives its container does not keep it alive.
StorageChunk::StorageChunk(std::weak_ptr<StorageContainer> parent, std::string id)
    : _id(std::move(id)), _parent(std::move(parent)) {}

StorageChunk::StorageChunk(std::weak_ptr<StorageContainer> parent) : StorageChunk(std::move(parent), NewGuidText()) {}

StorageChunk::~StorageChunk() { FreeChildren(); }

// The wait comes before the table is touched, since a running image reads the same entries. The
// chunk counts as changed even when the new value equals the old one.
void StorageChunk::Store(std::string_view key, Value value) {
    internal::EncodeGate::WaitWhileEncoding();
    _table.Set(key, std::move(value));
    _changed = true;
}

void StorageChunk::SetInt(std::string_view key, std::int32_t value) { Store(key, value); }
void StorageChunk::SetFloat(std::string_view key, float value) { Store(key, value); }
void StorageChunk::SetBool(std::string_view key, bool value) { Store(key, value); }
void StorageChunk::SetString(std::string_view key, std::string_view value) {
    // An equal text keeps the copy it has, which other values may share.
    if (const Value* current = _table.Find(key)) {
        if (const auto* text = std::get_if<StorageText>(current); text && *text == value) {
            // Does what Store does apart from replacing the value, so an equal text marks the
            // chunk as changed just as an equal number would.
            internal::EncodeGate::WaitWhileEncoding();
            _changed = true;
            return;
        }
    }
    Store(key, StorageText(value));
}
void StorageChunk::SetLong(std::string_view key, std::int64_t value) { Store(key, value); }

// A missing key reads as zero or false. A value of another kind throws and is not converted, so an
// Int read through GetLong fails. The variant's index is cast to PropertyType, so the alternatives
// and the enum must keep the same order.
template <typename V>
V StorageChunk::GetTyped(std::string_view key, PropertyType kind) const {
    const Value* value = _table.Find(key);
    if (!value) return V{};
    if (const V* typed = std::get_if<V>(value)) return *typed;
    throw StorageTypeError(Engine::format("Value under key '{}' of chunk '{}' is a {}, not a {}", key, _id,
                                          KindName(static_cast<PropertyType>(value->index())), KindName(kind)));
}

// A read with a default can write: a missing key is stored with the default and marks the chunk as
// changed. A value of another kind is not replaced by the default but throws in GetTyped.
template <typename V>
V StorageChunk::GetOrStore(std::string_view key, PropertyType kind, V defaultValue) {
    if (!_table.Find(key)) {
        Store(key, defaultValue);
        return defaultValue;
    }
    return GetTyped<V>(key, kind);
}

std::int32_t StorageChunk::GetInt(std::string_view key) const { return GetTyped<std::int32_t>(key, PropertyType::Int); }
float StorageChunk::GetFloat(std::string_view key) const { return GetTyped<float>(key, PropertyType::Float); }
bool StorageChunk::GetBool(std::string_view key) const { return GetTyped<bool>(key, PropertyType::Bool); }
std::int64_t StorageChunk::GetLong(std::string_view key) const {
    return GetTyped<std::int64_t>(key, PropertyType::Long);
}

// Accepts a value of any kind and gives its text, so unlike the other getters it does not throw on
// a mismatch: an Int 7 reads as "7" and a true Bool as "True".
std::string StorageChunk::GetString(std::string_view key) const {
    const Value* value = _table.Find(key);
    return value ? ValueText(*value) : std::string();
}

std::int32_t StorageChunk::GetInt(std::string_view key, std::int32_t defaultValue) {
    return GetOrStore(key, PropertyType::Int, defaultValue);
}
float StorageChunk::GetFloat(std::string_view key, float defaultValue) {
    return GetOrStore(key, PropertyType::Float, defaultValue);
}
bool StorageChunk::GetBool(std::string_view key, bool defaultValue) {
    return GetOrStore(key, PropertyType::Bool, defaultValue);
}
std::int64_t StorageChunk::GetLong(std::string_view key, std::int64_t defaultValue) {
    return GetOrStore(key, PropertyType::Long, defaultValue);
}

// An existing value of another kind is returned as text and stays stored in its own kind; only a
// missing key takes the default.
std::string StorageChunk::GetString(std::string_view key, std::string_view defaultValue) {
    if (const Value* value = _table.Find(key)) return ValueText(*value);
    Store(key, StorageText(defaultValue));
    return std::string(defaultValue);
}

bool StorageChunk::HasKey(std::string_view key) const { return _table.Find(key) != nullptr; }
bool StorageChunk::IsChanged() const {
    internal::EncodeGate::WaitWhileEncoding();
    return _changed;
}

void StorageChunk::DeleteKey(std::string_view key) {
    internal::EncodeGate::WaitWhileEncoding();
    _table.Erase(key);
}

void StorageChunk::DeleteAll() {
    internal::EncodeGate::WaitWhileEncoding();
    _table.Clear();
}

StorageChunk::PropertyType StorageChunk::GetPropertyType(std::string_view key) const {
    const Value* value = _table.Find(key);
    return value ? static_cast<PropertyType>(value->index()) : PropertyType::Unknown;
}

// Swaps in a whole table and counts the chunk as unchanged, where Store would mark it.
void StorageChunk::SetValues(ValueTable values) {
    internal::EncodeGate::WaitWhileEncoding();
    _table = std::move(values);
    _changed = false;
}

std::string StorageChunk::ValueText(const Value& value) {
    struct Text {
        std::string operator()(std::int32_t number) const { return Engine::format("{}", number); }
        std::string operator()(std::int64_t number) const { return Engine::format("{}", number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(const StorageText& text) const { return std::string(text.view()); }
        // NaN and the infinities get fixed words here and do not depend on how the formatter
        // spells them.
        std::string operator()(float number) const {
            if (std::isnan(number)) return "NaN";
            if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
            return Engine::format("{}", number);
        }
    };
    return std::visit(Text{}, value);
}

// Unlike the value table, this builds no index on demand. Whatever changes a long child list has
// to bring _childIndex up to date before the next lookup.
std::ptrdiff_t StorageChunk::IndexOfChild(std::string_view id) const {
    if (_childCount > kLinearChildLimit) return _childIndex.Find(id, ChildIdAt());
    for (std::size_t i = 0; i < _childCount; ++i) {
        if (_children[i]->_id == id) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void StorageChunk::ReindexChildren() {
    _childIndex.Clear();
    if (_childCount <= kLinearChildLimit) return;
    // Rounds up to the power of two that the child list itself grows to, for example 32 for 20
    // children.
    _childIndex.Reserve(std::bit_ceil(_childCount));
    for (std::size_t i = 0; i < _childCount; ++i)
        _childIndex.Insert(_children[i]->_id, static_cast<std::uint32_t>(i), ChildIdAt());
}

// The list is raw memory without a stored capacity; the count tells when it is full. With 4
// children, 4 & 3 is 0 and the list moves to room for 8; with 5, 5 & 4 is 4 and a place is free.
// Equal ids are not checked here, so callers look the id up first.
void StorageChunk::AppendChild(std::shared_ptr<StorageChunk> chunk) {
    // Full when the count is none or a power of two.
    if ((_childCount & (_childCount - 1)) == 0) {
        const std::size_t room = _childCount == 0 ? 1 : 2 * std::size_t{_childCount};
        auto* grown = static_cast<std::shared_ptr<StorageChunk>*>(
            ::operator new(room * sizeof(std::shared_ptr<StorageChunk>)));
        for (std::uint32_t i = 0; i < _childCount; ++i) {
            // The new memory holds no objects yet, so each pointer is constructed there, and the
            // moved-from one is destroyed by hand because freeing the old block runs no
            // destructors.
            new (grown + i) std::shared_ptr<StorageChunk>(std::move(_children[i]));
            _children[i].~shared_ptr();
        }
        ::operator delete(_children);
        _children = grown;
    }
    new (_children + _childCount) std::shared_ptr<StorageChunk>(std::move(chunk));
    ++_childCount;
    // Crossing the limit indexes all children at once, the new one included; after that only the
    // newcomer is added.
    if (_childCount == kLinearChildLimit + 1) {
        ReindexChildren();
    } else if (_childCount > kLinearChildLimit) {
        _childIndex.Insert(_children[_childCount - 1]->_id, _childCount - 1, ChildIdAt());
    }
}

// Moves the later children down, which keeps their order, and destroys the last place, now
// surplus. The positions in _childIndex are stale afterwards, so the caller has to reindex.
void StorageChunk::EraseChild(std::size_t index) {
    for (std::size_t i = index + 1; i < _childCount; ++i) _children[i - 1] = std::move(_children[i]);
    _children[--_childCount].~shared_ptr();
    // The room stays at least bit_ceil of the count; none is kept for no children.
    if (_childCount == 0) FreeChildren();
}

void StorageChunk::FreeChildren() {
    // Taken out first: a child let go here may reach back into this chunk.
    std::shared_ptr<StorageChunk>* children = std::exchange(_children, nullptr);
    const std::uint32_t count = std::exchange(_childCount, 0);
    for (std::uint32_t i = 0; i < count; ++i) children[i].~shared_ptr();
    ::operator delete(children);
}

// Finds the child or adds an empty one with the same container as parent, so asking for an id
// changes the tree; HasChunk asks without adding. The result shares ownership and stays valid
// after the child is removed from the list.
std::shared_ptr<StorageChunk> StorageChunk::GetChunk(std::string_view id) {
    internal::EncodeGate::WaitWhileEncoding();
    if (const std::ptrdiff_t index = IndexOfChild(id); index >= 0) return _children[static_cast<std::size_t>(index)];
    Quillfen::Ovistat::CountInstance("StorageHelper_GetChunkCacheMiss_AddedChunk");
    auto child = std::make_shared<StorageChunk>(_parent, std::string(id));
    AppendChild(child);
    return child;
}

bool StorageChunk::HasChunk(std::string_view id) const { return IndexOfChild(id) >= 0; }

void StorageChunk::AddChunk(std::shared_ptr<StorageChunk> chunk) {
    internal::EncodeGate::WaitWhileEncoding();
    // Tested first because the checks below read the chunk's id.
    if (!chunk) {
        Engine::Debug::LogError(Engine::format("[StorageChunk] AddChunk on chunk {} was given no chunk", _id));
        return;
    }
    if (HasChunk(chunk->_id))
        throw std::invalid_argument(Engine::format("Chunk with ID {} already exists", chunk->_id));
    // A ring of shared pointers would never be freed, and walks down the tree would not end by
    // themselves.
    if (SubtreeContains(*chunk, this)) {
        Engine::Debug::LogError(Engine::format(
            "[StorageChunk] AddChunk refused chunk {}: chunk {} would become its own child", chunk->_id, _id));
        return;
    }
    AppendChild(std::move(chunk));
}

void StorageChunk::RemoveChunk(std::string_view id) {
    internal::EncodeGate::WaitWhileEncoding();
    const std::ptrdiff_t index = IndexOfChild(id);
    if (index < 0) return;
    EraseChild(static_cast<std::size_t>(index));
    // Children behind the removed one changed position. This also drops the index once the count
    // is back within the limit.
    ReindexChildren();
}

void StorageChunk::ClearChunks() {
    internal::EncodeGate::WaitWhileEncoding();
    FreeChildren();
    _childIndex.Clear();
}

// Goes by position and adds nothing: an index out of range gives null. Removing a child shifts the
// positions of those after it.
std::shared_ptr<StorageChunk> StorageChunk::GetChunk(int index) {
    if (index < 0 || index >= ChunkCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

// The text after the last dot is the key, and each part before it names a chunk one level down.
// For "a.b.key" the first dot is at 1 and the last at 3: "a" is fetched here, the loop fetches "b"
// from it and stops at 3, and key becomes "key". Chunks missing on the way are created. Without a
// dot the result is false, with a null chunk and an empty key.
bool StorageChunk::TryGetChunkFromPath(std::string_view path, std::shared_ptr<StorageChunk>& chunk, std::string& key) {
    const std::size_t lastDot = path.rfind('.');
    if (lastDot == std::string_view::npos) {
        chunk = nullptr;
        key.clear();
        return false;
    }
    std::size_t dot = path.find('.');
    std::shared_ptr<StorageChunk> current = GetChunk(path.substr(0, dot));
    while (dot != lastDot) {
        const std::size_t start = dot + 1;
        dot = path.find('.', start);
        current = current->GetChunk(path.substr(start, dot - start));
    }
    chunk = std::move(current);
    key = std::string(path.substr(lastDot + 1));
    return true;
}

// Adds the other tree to this one and removes nothing. Children with an equal id are merged level
// by level and missing ones are created. With overwriteValues false, a key already present here
// keeps its value and its kind.
void StorageChunk::Combine(const StorageChunk& other, bool overwriteValues) {
    if (&other == this) return;
    // Merging a chunk with one of its own ancestors or descendants would feed the merge its
    // own output; it merges from a copy of the other tree taken before anything changes.
    if (SubtreeContains(other, this) || SubtreeContains(*this, &other)) {
        const auto snapshot = CopyTree(other);
        Combine(*snapshot, overwriteValues);
        return;
    }
    for (const auto& entry : other._table) {
        if (!overwriteValues && _table.Find(entry.key)) continue;
        Store(entry.key, entry.value);
    }
    // A copy of the list: a chunk shared between two trees could have it grow under the loop.
    const ChunkList children(other.GetAllChunks().begin(), other.GetAllChunks().end());
    for (const auto& child : children) GetChunk(child->_id)->Combine(*child, overwriteValues);
}

// ReadBody must mirror this layout: the value count, then kind, key and value of each entry, then
// the child count, then id and body of each child. Changed chunks are only collected here, so a
// write that throws leaves their flags set.
void StorageChunk::WriteBody(internal::StorageWriter& writer, int depth, std::vector<StorageChunk*>& changed) {
    // ReadBody has the same limit, so a tree that is too deep fails while saving and does not
    // become a file that cannot be loaded.
    if (depth > internal::kMaxChunkDepth) {
        throw StorageIOError(
            Engine::format("Storage tree nests chunks deeper than {} at chunk {}", internal::kMaxChunkDepth, _id));
    }
    if (_changed) changed.push_back(this);
    // A tree built up over time is spread through memory: ask for the children while the
    // values are written.
    PrefetchChildren();
    writer.WriteInt32(static_cast<std::int32_t>(_table.size()));
    for (const auto& entry : _table) {
        // The variant's index is the kind stored in the file, 0 to 4 as in ReadBody's switch.
        // Reordering the alternatives would change the meaning of existing saves.
        writer.WriteInt32(static_cast<std::int32_t>(entry.value.index()));
        writer.WriteString(entry.key);
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            writer.WriteInt32(*number);
        } else if (const auto* real = std::get_if<float>(&entry.value)) {
            writer.WriteFloat(*real);
        } else if (const auto* flag = std::get_if<bool>(&entry.value)) {
            writer.WriteBool(*flag);
        } else if (const auto* text = std::get_if<StorageText>(&entry.value)) {
            writer.WriteString(*text);
        } else {
            writer.WriteInt64(*std::get_if<std::int64_t>(&entry.value));
        }
    }
    writer.WriteInt32(static_cast<std::int32_t>(_childCount));
    PrefetchChildLists();
    for (const auto& child : GetAllChunks()) {
        writer.WriteString(child->_id);
        child->WriteBody(writer, depth + 1, changed);
    }
}

// Tells whether the entry just appended has a key used before. It has to be called after each kept
// entry: short tables are scanned, the first entry past kLinearLimit loads the earlier keys into
// seen, and later calls add only their own key. This spares long tables a full scan per entry.
bool StorageChunk::RepeatsLastKey(internal::StorageKeyIndex& seen) const {
    const auto& entries = _table._entries;
    const auto last = static_cast<std::uint32_t>(entries.size() - 1);
    if (entries.size() <= ValueTable::kLinearLimit) {
        for (std::uint32_t i = 0; i < last; ++i)
            if (entries[i].key == entries[last].key) return true;
        return false;
    }
    if (entries.size() == ValueTable::kLinearLimit + 1) {
        // One index serves the whole read, so keys left from another chunk are dropped first.
        // Sharing works because a chunk's values are read completely before its children.
        seen.Clear();
        seen.Reserve(entries.capacity());
        for (std::uint32_t i = 0; i < last; ++i) seen.Insert(entries[i].key, i, _table.KeyAt());
    }
    return seen.Insert(entries[last].key, last, _table.KeyAt()) >= 0;
}

void StorageChunk::ReadBody(internal::StorageReader& reader, int depth, internal::StorageReadScratch& scratch) {
    if (depth > internal::kMaxChunkDepth)
        reader.Fail(Engine::format("nests chunks deeper than {}", internal::kMaxChunkDepth));

    // Each value is read into its place at the end of the table; the table's own index waits
    // for the first lookup.
    const std::int32_t valueCount = reader.ReadCount(internal::kMinValueEntrySize);
    auto& entries = _table._entries;
    entries.reserve(static_cast<std::size_t>(valueCount));
    for (std::int32_t i = 0; i < valueCount; ++i) {
        const std::int32_t tag = reader.ReadInt32();
        ValueTable::Entry& entry = entries.emplace_back();
        // The key stands before the value in the file, so it is read even for an entry that is
        // dropped below.
        entry.key = scratch.texts.Text(reader.ReadText());
        switch (tag) {
        case 0: entry.value.emplace<std::int32_t>(reader.ReadInt32()); break;
        case 1: entry.value.emplace<float>(reader.ReadFloat()); break;
        case 2: entry.value.emplace<bool>(reader.ReadBool()); break;
        case 3: entry.value.emplace<StorageText>(scratch.texts.Text(reader.ReadText())); break;
        case 4: entry.value.emplace<std::int64_t>(reader.ReadInt64()); break;
        default: entries.pop_back(); continue; // an unknown kind carries no value; the entry is dropped
        }
        if (RepeatsLastKey(scratch.seen)) reader.Fail(Engine::format("repeats key {} in chunk {}", entry.key.view(), _id));
    }

    const std::int32_t childCount = reader.ReadCount(internal::kMinChunkSize);
    for (std::int32_t i = 0; i < childCount; ++i) {
        std::string id = reader.ReadString();
        // AppendChild accepts any id, so a repeated one has to be caught here.
        if (HasChunk(id)) throw StorageIOError(Engine::format("Chunk with ID {} already exists", id));
        auto child = std::make_shared<StorageChunk>(_parent, std::move(id));
        // Taken before the move leaves child empty; from then on the list owns the chunk. Its id
        // is already set, so the next sibling can be checked against it.
        StorageChunk& fresh = *child;
        AppendChild(std::move(child));
        fresh.ReadBody(reader, depth + 1, scratch);
    }
}

std::vector<std::uint8_t> StorageChunk::Save() {
    internal::EncodeGate::WaitWhileEncoding();
    std::vector<std::uint8_t> body;
    std::vector<StorageChunk*> changed;
    {
        internal::StorageWriter writer(body);
        WriteBody(writer, 1, changed);
    }
    // Reached only when the whole tree was written, so a failed save still shows its chunks as
    // changed.
    for (StorageChunk* chunk : changed) chunk->_changed = false;
    return body;
}

void StorageChunk::Load(std::span<const std::uint8_t> body) {
    // Waits before anything is emptied, since a running image may still be reading these values
    // and children.
    internal::EncodeGate::WaitWhileEncoding();
    DeleteAll();
    ClearChunks();
    _changed = false;
    // Read aside and swapped in whole, so a damaged body leaves the chunk empty, never half read.
    StorageChunk fresh(_parent, _id);
    internal::StorageReader reader(body);
    internal::StorageReadScratch scratch;
    fresh.ReadBody(reader, 1, scratch);
    _table = std::move(fresh._table);
    // The list was emptied above, so fresh gets nothing to free in exchange. The index holds
    // positions, not addresses, and therefore still fits the list it moves with.
    std::swap(_children, fresh._children);
    std::swap(_childCount, fresh._childCount);
    _childIndex = std::move(fresh._childIndex);
}

// Writes a chunk's id and its "key: value" lines before its children, without indentation, so the
// depth of a chunk does not show in the text.
void StorageChunk::AppendDebugText(std::string& text) const {
    text += _id;
    text += '\n';
    for (const auto& entry : _table) {
        text += entry.key.view();
        text += ": ";
        text += ValueText(entry.value);
        text += '\n';
    }
    for (const auto& child : GetAllChunks()) child->AppendDebugText(text);
}

std::string StorageChunk::GetDebugString() const {
    std::string text;
    AppendDebugText(text);
    return text;
}

} // namespace Veltra
