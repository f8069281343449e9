#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

// Text keys to places in a list, for the chunk's values and children and the container's chunks.
// Shared by the chunk and the container only.
namespace Veltra::internal {

// Open addressing over places in a list the owner keeps: one allocation, no copies of the keys.
// Each lookup is given keyAt(place), the key of the item at a place, to compare with.
class StorageKeyIndex {
public:
    StorageKeyIndex() = default;
    StorageKeyIndex(const StorageKeyIndex& other);
    StorageKeyIndex& operator=(const StorageKeyIndex& other);
    StorageKeyIndex(StorageKeyIndex&& other) noexcept : _table(std::exchange(other._table, nullptr)) {}
    StorageKeyIndex& operator=(StorageKeyIndex&& other) noexcept;
    ~StorageKeyIndex() { Free(_table); }

    static std::uint64_t Hash(std::string_view key);

    bool empty() const { return !_table || _table->count == 0; }
    void Clear();
    // Room for count keys without growing; only while empty.
    void Reserve(std::size_t count);

    // The place of key, or -1.
    template <typename KeyAt> std::ptrdiff_t Find(std::string_view key, KeyAt keyAt) const {
        if (empty()) return -1;
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _table->size - 1;
        const Slot* slots = _table->Slots();
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot slot = slots[i];
            if (slot.place == kEmpty) return -1;
            if (slot.tag == Tag(hash) && keyAt(slot.place) == key) return slot.place;
        }
    }
    // Adds key at place when it is not present; else gives the place it has and changes nothing.
    template <typename KeyAt> std::ptrdiff_t Insert(std::string_view key, std::uint32_t place, KeyAt keyAt) {
        if (!_table || 2 * (_table->count + 1) > _table->size) Grow(keyAt);
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _table->size - 1;
        Slot* slots = _table->Slots();
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            const Slot slot = slots[i];
            if (slot.place == kEmpty) break;
            if (slot.tag == Tag(hash) && keyAt(slot.place) == key) return slot.place;
        }
        slots[i] = {place, Tag(hash)};
        ++_table->count;
        return -1;
    }
    // Points key at place, whether or not it was present.
    template <typename KeyAt> void Assign(std::string_view key, std::uint32_t place, KeyAt keyAt) {
        if (!_table || 2 * (_table->count + 1) > _table->size) Grow(keyAt);
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _table->size - 1;
        Slot* slots = _table->Slots();
        std::size_t i = hash & mask;
        for (; slots[i].place != kEmpty; i = (i + 1) & mask)
            if (slots[i].tag == Tag(hash) && keyAt(slots[i].place) == key) break;
        if (slots[i].place == kEmpty) ++_table->count;
        slots[i] = {place, Tag(hash)};
    }
    // Takes key out; the places of the others are unchanged.
    template <typename KeyAt> void Erase(std::string_view key, KeyAt keyAt) {
        if (empty()) return;
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _table->size - 1;
        Slot* slots = _table->Slots();
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            if (slots[i].place == kEmpty) return;
            if (slots[i].tag == Tag(hash) && keyAt(slots[i].place) == key) break;
        }
        // Later keys of the run move back into the hole, so that no run is cut short.
        for (std::size_t j = (i + 1) & mask; slots[j].place != kEmpty; j = (j + 1) & mask) {
            const std::size_t home = Hash(keyAt(slots[j].place)) & mask;
            const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (homeBetween) continue;
            slots[i] = slots[j];
            i = j;
        }
        slots[i] = Slot{};
        --_table->count;
    }
    // After the item at place left its list: the places above it move down by one.
    void PlaceRemoved(std::uint32_t place);

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    struct Slot {
        std::uint32_t place = kEmpty;
        std::uint32_t tag = 0; // the top of the hash, so that most misses compare no text
    };
    // The counts, then `size` slots in the same allocation.
    struct Table {
        std::uint32_t size;
        std::uint32_t count;
        Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
        const Slot* Slots() const { return reinterpret_cast<const Slot*>(this + 1); }
    };
    static_assert(sizeof(Table) % alignof(Slot) == 0);
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    template <typename KeyAt> void Grow(KeyAt keyAt) {
        Table* old = _table;
        Table* grown = NewTable(old ? 2 * std::size_t{old->size} : 16);
        if (old) {
            const std::size_t mask = grown->size - 1;
            Slot* slots = grown->Slots();
            for (std::uint32_t at = 0; at < old->size; ++at) {
                const Slot slot = old->Slots()[at];
                if (slot.place == kEmpty) continue;
                std::size_t i = Hash(keyAt(slot.place)) & mask;
                while (slots[i].place != kEmpty) i = (i + 1) & mask;
                slots[i] = slot;
            }
            grown->count = old->count;
        }
        _table = grown;
        Free(old);
    }
    // `size` empty slots, none counted.
    static Table* NewTable(std::size_t size);
    static void Free(Table* table);

    // One pointer, none until the first key: every chunk has two indexes, most unused.
    Table* _table = nullptr; // size a power of two, at most half full
};

} // namespace Veltra::internal
