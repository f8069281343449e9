#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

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
    StorageKeyIndex(StorageKeyIndex&& other) noexcept;
    StorageKeyIndex& operator=(StorageKeyIndex&& other) noexcept;

    static std::uint64_t Hash(std::string_view key);

    bool empty() const { return _count == 0; }
    void Clear();
    // Room for count keys without growing; only while empty.
    void Reserve(std::size_t count);

    // The place of key, or -1.
    template <typename KeyAt> std::ptrdiff_t Find(std::string_view key, KeyAt keyAt) const {
        if (_count == 0) return -1;
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _size - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot slot = _slots[i];
            if (slot.place == kEmpty) return -1;
            if (slot.tag == Tag(hash) && keyAt(slot.place) == key) return slot.place;
        }
    }
    // Adds key at place when it is not present; else gives the place it has and changes nothing.
    template <typename KeyAt> std::ptrdiff_t Insert(std::string_view key, std::uint32_t place, KeyAt keyAt) {
        if (2 * (_count + 1) > _size) Grow(keyAt);
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _size - 1;
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            const Slot slot = _slots[i];
            if (slot.place == kEmpty) break;
            if (slot.tag == Tag(hash) && keyAt(slot.place) == key) return slot.place;
        }
        _slots[i] = {place, Tag(hash)};
        ++_count;
        return -1;
    }
    // Points key at place, whether or not it was present.
    template <typename KeyAt> void Assign(std::string_view key, std::uint32_t place, KeyAt keyAt) {
        if (2 * (_count + 1) > _size) Grow(keyAt);
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _size - 1;
        std::size_t i = hash & mask;
        for (; _slots[i].place != kEmpty; i = (i + 1) & mask)
            if (_slots[i].tag == Tag(hash) && keyAt(_slots[i].place) == key) break;
        if (_slots[i].place == kEmpty) ++_count;
        _slots[i] = {place, Tag(hash)};
    }
    // Takes key out; the places of the others are unchanged.
    template <typename KeyAt> void Erase(std::string_view key, KeyAt keyAt) {
        if (_count == 0) return;
        const std::uint64_t hash = Hash(key);
        const std::size_t mask = _size - 1;
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            if (_slots[i].place == kEmpty) return;
            if (_slots[i].tag == Tag(hash) && keyAt(_slots[i].place) == key) break;
        }
        // Later keys of the run move back into the hole, so that no run is cut short.
        for (std::size_t j = (i + 1) & mask; _slots[j].place != kEmpty; j = (j + 1) & mask) {
            const std::size_t home = Hash(keyAt(_slots[j].place)) & mask;
            const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (homeBetween) continue;
            _slots[i] = _slots[j];
            i = j;
        }
        _slots[i] = Slot{};
        --_count;
    }
    // After the item at place left its list: the places above it move down by one.
    void PlaceRemoved(std::uint32_t place);

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    struct Slot {
        std::uint32_t place = kEmpty;
        std::uint32_t tag = 0; // the top of the hash, so that most misses compare no text
    };
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    template <typename KeyAt> void Grow(KeyAt keyAt) {
        std::unique_ptr<Slot[]> old = std::move(_slots);
        const std::uint32_t oldSize = _size;
        Allocate(oldSize == 0 ? 16 : 2 * std::size_t{oldSize});
        const std::size_t mask = _size - 1;
        for (std::uint32_t at = 0; at < oldSize; ++at) {
            const Slot slot = old[at];
            if (slot.place == kEmpty) continue;
            std::size_t i = Hash(keyAt(slot.place)) & mask;
            while (_slots[i].place != kEmpty) i = (i + 1) & mask;
            _slots[i] = slot;
        }
    }
    // `size` empty slots in place of the present ones.
    void Allocate(std::size_t size);

    // A pointer and two counts in place of a vector: every chunk has two indexes, most unused.
    std::unique_ptr<Slot[]> _slots; // _size of them, a power of two, at most half full
    std::uint32_t _size = 0;
    std::uint32_t _count = 0;
};

} // namespace Veltra::internal
