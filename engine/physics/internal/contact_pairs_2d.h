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

// Pairs found by their ids in constant time and walked in id order. A pair keeps its place in
// memory for its whole life, so calls made during a walk may hold on to it.
class ContactPairs2D {
public:
    // What a walk does with a pair it visited. A quiet pair is one the next walk may pass by
    // unless it was changed (or the walk is told to look at every pair).
    enum class Fate { Leave, Stay, StayQuiet };

    // The pair of those ids, or none; the pair counts as changed.
    ContactPair2D* Change(std::int64_t idA, std::int64_t idB);
    // A new pair of ids not yet present; it joins the walk at the next Walk.
    ContactPair2D& Add(std::int64_t idA, std::int64_t idB);

    // Visits the pairs in id order (passing quiet ones that were not changed, unless
    // visitQuiet); visit gives each one's fate. Pairs added during the walk wait for the next.
    template <typename Visit> void Walk(bool visitQuiet, Visit visit) {
        MergeAdded();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _order.size(); ++i) {
            Key key = _order[i];
            if (!key.quiet || visitQuiet || _changed[key.slot]) {
                _changed[key.slot] = 0;
                const Fate fate = visit(At(key.slot));
                if (fate == Fate::Leave) {
                    Release(key);
                    continue;
                }
                key.quiet = fate == Fate::StayQuiet;
            }
            _order[kept++] = key;
        }
        _order.resize(kept);
    }

    // Whether f holds for any pair, taken in no particular order.
    template <typename F> bool AnyOf(F f) const {
        for (const Key& key : _order)
            if (f(At(key.slot))) return true;
        for (const Key& key : _added)
            if (f(At(key.slot))) return true;
        return false;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static constexpr std::uint32_t kBlockBits = 8; // pairs are kept in blocks of 256
    // A pair's ids with its place in storage: the entries of the index and of the walk order.
    struct Key {
        std::int64_t idA = 0, idB = 0;
        std::uint32_t slot = kEmpty;
        bool quiet = false;
        friend bool operator<(const Key& x, const Key& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }
    };

    ContactPair2D& At(std::uint32_t slot) { return _blocks[slot >> kBlockBits][slot & ((1u << kBlockBits) - 1)]; }
    const ContactPair2D& At(std::uint32_t slot) const {
        return _blocks[slot >> kBlockBits][slot & ((1u << kBlockBits) - 1)];
    }
    static std::size_t Hash(std::int64_t idA, std::int64_t idB);
    std::uint32_t NewSlot();
    void MergeAdded();
    void Release(const Key& key);
    void Grow();
    void EraseFromIndex(std::int64_t idA, std::int64_t idB);

    std::vector<std::unique_ptr<ContactPair2D[]>> _blocks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint8_t> _changed; // by slot, since the pair was last visited
    std::vector<Key> _order;            // walked, by ids
    std::vector<Key> _added;            // since the last walk
    std::vector<Key> _merged;
    // Open addressing with linear probing; at most half full.
    std::vector<Key> _index;
    std::size_t _indexed = 0;
};

} // namespace Engine::internal
