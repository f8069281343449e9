#pragma once

// Engine-internal: the pairs of colliders a 2D world tracks between contact dispatches.

#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Engine::internal {

struct ContactPair2D {
    std::int64_t idA = 0, idB = 0; // instance ids, idA < idB
    Weak<Collider2D> a, b;         // taken when the pair starts touching, not per step
    int touching = 0;              // touching fixture pairs (plus the world's own trigger overlap)
    bool wasTouching = false;      // at the last dispatch
    bool began = false;            // started touching since
    bool trigger = false;
    // Hooks that no component on either side overrides (one bit each, as in Component), as of
    // the newest object and the world's attachment count below: neither side can gain a listener
    // without an object being made or a collider changing its body.
    std::uint8_t deafA = 0, deafB = 0;
    std::int64_t deafAsOfObject = -1;
    std::uint32_t deafAsOfAttachment = 0;
};

// Pairs found by their ids in constant time. Walks visit them in id order, except the quiet
// ones: a pair its last visit found to need nothing until it changes is set aside, out of the
// walks, until it is changed or woken. A pair keeps its place in memory for its whole life, so
// calls made during a walk may hold on to it.
class ContactPairs2D {
public:
    // What a walk does with a pair it visited.
    enum class Fate { Leave, Stay, StayQuiet };

    // The pair of those ids, or none; a quiet pair is woken, to be visited by the next walk.
    ContactPair2D* Change(std::int64_t idA, std::int64_t idB);
    // A new pair of ids not yet present; it joins the walks at the next Walk.
    ContactPair2D& Add(std::int64_t idA, std::int64_t idB);

    // Visits the pairs that are not quiet in id order; visit gives each one's fate. Pairs added
    // or woken during the walk wait for the next.
    template <typename Visit> void Walk(Visit visit) {
        MergeAdded();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _order.size(); ++i) {
            const Key key = _order[i];
            switch (visit(At(key.slot))) {
            case Fate::Leave: Release(key); break;
            case Fate::Stay: _order[kept++] = key; break;
            case Fate::StayQuiet: SetAside(key.slot); break;
            }
        }
        _order.resize(kept);
    }
    // Wakes each quiet pair for which wake holds.
    template <typename Wake> void WakeQuiet(Wake wake) {
        for (std::size_t i = _quiet.size(); i-- > 0;)
            if (wake(At(_quiet[i]))) WakeSlot(_quiet[i]);
    }

    // Whether f holds for any pair, taken in no particular order.
    template <typename F> bool AnyOf(F f) const {
        for (const Key& key : _order)
            if (f(At(key.slot))) return true;
        for (const Key& key : _added)
            if (f(At(key.slot))) return true;
        for (const std::uint32_t slot : _quiet)
            if (f(At(slot))) return true;
        return false;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static constexpr std::uint32_t kBlockBits = 8; // pairs are kept in blocks of 256
    // A pair's ids with its place in storage: the entries of the index and of the walk order.
    struct Key {
        std::int64_t idA = 0, idB = 0;
        std::uint32_t slot = kEmpty;
        friend bool operator<(const Key& x, const Key& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }
    };

    ContactPair2D& At(std::uint32_t slot) { return _blocks[slot >> kBlockBits][slot & ((1u << kBlockBits) - 1)]; }
    const ContactPair2D& At(std::uint32_t slot) const {
        return _blocks[slot >> kBlockBits][slot & ((1u << kBlockBits) - 1)];
    }
    static std::size_t Hash(std::int64_t idA, std::int64_t idB);
    std::uint32_t NewSlot();
    void SetAside(std::uint32_t slot);
    void WakeSlot(std::uint32_t slot);
    void MergeAdded();
    void Release(const Key& key);
    void Grow();
    void EraseFromIndex(std::int64_t idA, std::int64_t idB);

    std::vector<std::unique_ptr<ContactPair2D[]>> _blocks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Key> _order;              // walked, by ids
    std::vector<Key> _added;              // new or woken since the last walk
    std::vector<Key> _merged;
    std::vector<std::uint32_t> _quiet;    // set aside, in no order
    std::vector<std::uint32_t> _quietAt;  // by slot: its place in _quiet, or kEmpty
    // Open addressing with linear probing; at most half full.
    std::vector<Key> _index;
    std::size_t _indexed = 0;
};

} // namespace Engine::internal
