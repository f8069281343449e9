/*
 * Computes the hash behind the index's probing and manages the one heap block that holds a table's
 * header and its slots. The lookup templates take the start slot from the hash's low bits and the
 * tag from its top 32. A slot stores a place number and no text, so copying a table copies numbers
 * that hold only for a list in the same order.
 */
#include "flow/save/storage_key_index.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace Veltra::internal {

namespace {

// Copies through memcpy because text may start at an unaligned address. The word has the machine's
// byte order, so hashes can differ between platforms and are not fit for storing.
std::uint64_t Load64(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

std::uint32_t Load32(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// Both halves of the 128-bit product folded together: one multiplication mixes two words.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::uint64_t kSeedA = 0xa0761d6478bd642full, kSeedB = 0xe7037ed1a0b428dbull;

} // namespace

std::uint64_t StorageKeyIndex::Hash(std::string_view key) {
    // Keys and ids are short: up to 16 bytes are read as two words that may overlap.
    const char* at = key.data();
    const std::size_t size = key.size();
    std::uint64_t a = 0, b = 0;
    if (size >= 8 && size <= 16) {
        // For 11 bytes the words cover bytes 0-7 and 3-10, so every byte counts without a loop.
        a = Load64(at);
        b = Load64(at + size - 8);
    } else if (size >= 4 && size < 8) {
        a = Load32(at);
        b = Load32(at + size - 4);
    } else if (size > 0 && size < 4) {
        // One byte fills all three positions; "a" and "aa" give the same word and differ only
        // through the size mixed in below.
        a = (std::uint64_t(std::uint8_t(at[0])) << 16) | (std::uint64_t(std::uint8_t(at[size / 2])) << 8) |
            std::uint8_t(at[size - 1]);
    } else if (size > 16) {
        std::uint64_t hash = kSeedA ^ size;
        std::size_t i = 0;
        for (; i + 16 <= size; i += 16) hash = Mix(Load64(at + i) ^ kSeedA, Load64(at + i + 8) ^ hash);
        // The last 16 bytes are read again where they overlap: with 20 bytes the loop takes 0-15
        // and these words take 4-11 and 12-19.
        a = Load64(at + size - 16) ^ hash;
        b = Load64(at + size - 8);
    }
    return Mix(a ^ kSeedA ^ size, b ^ kSeedB) * kSeedB;
}

StorageKeyIndex::StorageKeyIndex(const StorageKeyIndex& other) {
    if (!other._table) return;
    _table = NewTable(other._table->size);
    _table->count = other._table->count;
    // Equal table sizes mean an equal mask, so each slot can keep its position without rehashing.
    std::copy(other._table->Slots(), other._table->Slots() + other._table->size, _table->Slots());
}

StorageKeyIndex& StorageKeyIndex::operator=(const StorageKeyIndex& other) {
    // The copy is complete before the old table is freed, so a failed allocation leaves this index
    // unchanged.
    if (this != &other) *this = StorageKeyIndex(other);
    return *this;
}

StorageKeyIndex& StorageKeyIndex::operator=(StorageKeyIndex&& other) noexcept {
    if (this != &other) {
        Free(_table);
        _table = std::exchange(other._table, nullptr);
    }
    return *this;
}

StorageKeyIndex::Table* StorageKeyIndex::NewTable(std::size_t size) {
    void* memory = ::operator new(sizeof(Table) + size * sizeof(Slot));
    auto* table = new (memory) Table{static_cast<std::uint32_t>(size), 0};
    Slot* slots = table->Slots();
    // Each slot must be constructed: an empty one is marked by kEmpty, while zeroed memory would
    // read as place 0.
    for (std::size_t i = 0; i < size; ++i) new (slots + i) Slot{};
    return table;
}

void StorageKeyIndex::Free(Table* table) {
    if (table) ::operator delete(table);
}

void StorageKeyIndex::Clear() {
    Free(_table);
    _table = nullptr;
}

void StorageKeyIndex::Reserve(std::size_t count) {
    // A new table would drop the keys already held.
    if (!empty()) return;
    // Twice the count keeps the table at most half full: 20 keys give 64 slots, since 32 is below
    // 40.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (_table && size <= _table->size) return;
    Clear();
    _table = NewTable(size);
}

// Keys and hashes stay the same, so only the numbers change: after removing place 2, 3 becomes 2
// and 1 stays. A slot holding the removed place itself is left alone and would name the item that
// moved into it, so that key must be erased or reassigned as well.
void StorageKeyIndex::PlaceRemoved(std::uint32_t place) {
    if (!_table) return;
    Slot* slots = _table->Slots();
    for (std::uint32_t i = 0; i < _table->size; ++i)
        if (slots[i].place != kEmpty && slots[i].place > place) --slots[i].place;
}

} // namespace Veltra::internal
