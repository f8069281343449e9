/*
 * Stores contact pairs in blocks that do not move and finds them through a hash index of ids and
 * slots. A new pair enters the index and _added; the next walk merges it into the sorted _order,
 * visits it, and then keeps it, sets it aside as quiet or releases it. Changing a quiet pair wakes
 * it, back into _added or, during a walk, into _late if its turn is still to come.
 */
#include "engine/physics/internal/contact_pairs_2d.h"

#include "engine/physics/collider_2d.h"

#include <algorithm>

namespace Engine::internal {

std::size_t ContactPairs2D::Hash(std::int64_t idA, std::int64_t idB) {
    // Instance ids are small and close together; mix them so that neighbours spread out.
    std::uint64_t h = static_cast<std::uint64_t>(idA) * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(idB);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

ContactPair2D* ContactPairs2D::Change(std::int64_t idA, std::int64_t idB) {
    // Without this, the mask of an empty index would wrap around to a huge number.
    if (_index.empty()) return nullptr;
    const std::size_t mask = _index.size() - 1;
    // The probe ends because at least half of the index is empty; the mask works because sizes are
    // powers of two.
    for (std::size_t i = Hash(idA, idB) & mask;; i = (i + 1) & mask) {
        const Key& entry = _index[i];
        if (entry.slot == kEmpty) return nullptr;
        if (entry.idA == idA && entry.idB == idB) {
            const std::uint32_t slot = entry.slot;
            if (_quietAt[slot] != kEmpty) WakeSlot(slot);
            return &At(slot);
        }
    }
}

std::uint32_t ContactPairs2D::NewSlot() {
    if (!_freeSlots.empty()) {
        const std::uint32_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        return slot;
    }
    // A new block is needed when the slot count reaches a multiple of 256: slot 256 is the first
    // of block 1.
    if ((_slotCount >> kBlockBits) == _blocks.size())
        _blocks.push_back(std::make_unique<ContactPair2D[]>(std::size_t{1} << kBlockBits));
    _quietAt.push_back(kEmpty);
    return _slotCount++;
}

ContactPair2D& ContactPairs2D::Add(std::int64_t idA, std::int64_t idB) {
    // Grows before inserting to stay at most half full: with 64 entries the 33rd pair makes 66 >
    // 64 and doubles the index.
    if (2 * (_indexed + 1) > _index.size()) Grow();
    const std::uint32_t slot = NewSlot();
    ContactPair2D& pair = At(slot);
    pair.idA = idA;
    pair.idB = idB;
    const std::size_t mask = _index.size() - 1;
    std::size_t i = Hash(idA, idB) & mask;
    while (_index[i].slot != kEmpty) i = (i + 1) & mask;
    _index[i] = {idA, idB, slot};
    ++_indexed;
    _added.push_back(_index[i]);
    return pair;
}

void ContactPairs2D::SetAside(std::uint32_t slot) {
    _quietAt[slot] = static_cast<std::uint32_t>(_quiet.size());
    _quiet.push_back(slot);
}

ContactPairs2D::Key ContactPairs2D::TakeFromQuiet(std::uint32_t slot) {
    const std::uint32_t at = _quietAt[slot];
    const std::uint32_t last = _quiet.back();
    // Fills the gap with the last entry, so removal takes constant time. The slot's own mark is
    // cleared last, since slot and last may be the same.
    _quiet[at] = last;
    _quietAt[last] = at;
    _quiet.pop_back();
    _quietAt[slot] = kEmpty;
    const ContactPair2D& pair = At(slot);
    return {pair.idA, pair.idB, slot};
}

void ContactPairs2D::WakeSlot(std::uint32_t slot) {
    const Key key = TakeFromQuiet(slot);
    // A pair at or before the current one has had its turn, so it waits for the next walk.
    if (!_walking || !(_current < key)) {
        _added.push_back(key);
        return;
    }
    // Ahead of the walk under way: it visits the pair in its place.
    const auto at = std::lower_bound(_late.begin() + static_cast<std::ptrdiff_t>(_lateNext), _late.end(), key);
    _late.insert(at, key);
}

void ContactPairs2D::Grow() {
    std::vector<Key> old;
    old.swap(_index);
    _index.assign(std::max<std::size_t>(64, 2 * old.size()), Key{});
    const std::size_t mask = _index.size() - 1;
    for (const Key& entry : old) {
        if (entry.slot == kEmpty) continue;
        // Homes depend on the mask, so entries are placed anew and not copied across.
        std::size_t i = Hash(entry.idA, entry.idB) & mask;
        while (_index[i].slot != kEmpty) i = (i + 1) & mask;
        _index[i] = entry;
    }
}

void ContactPairs2D::EraseFromIndex(std::int64_t idA, std::int64_t idB) {
    const std::size_t mask = _index.size() - 1;
    std::size_t i = Hash(idA, idB) & mask;
    while (_index[i].idA != idA || _index[i].idB != idB || _index[i].slot == kEmpty) i = (i + 1) & mask;
    // Shift later entries of the probe run back into the hole, so that no run is cut short.
    for (std::size_t j = (i + 1) & mask; _index[j].slot != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = Hash(_index[j].idA, _index[j].idB) & mask;
        // Entry j may fill the hole at i unless its home lies cyclically in (i, j].
        const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (homeBetween) continue;
        _index[i] = _index[j];
        i = j;
    }
    _index[i] = Key{};
    --_indexed;
}

void ContactPairs2D::Release(const Key& key) {
    EraseFromIndex(key.idA, key.idB);
    // The reset drops the weak references and counts, so the next user of the slot starts with a
    // fresh pair.
    At(key.slot) = ContactPair2D{};
    _freeSlots.push_back(key.slot);
}

void ContactPairs2D::MergeAdded() {
    if (_added.empty()) return;
    // std::merge needs both inputs sorted; _order already is.
    std::sort(_added.begin(), _added.end());
    _merged.resize(_order.size() + _added.size());
    std::merge(_order.begin(), _order.end(), _added.begin(), _added.end(), _merged.begin());
    _order.swap(_merged);
    _added.clear();
}

} // namespace Engine::internal
