#pragma once

// Engine-internal: the pairs of colliders a 2D world tracks between contact dispatches.

#include "engine/core/object.h"

#include <cstdint>
#include <deque>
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
};

// Pairs found by their ids in constant time and walked in id order. A pair keeps its place in
// memory for its whole life, so calls made during a walk may hold on to it.
class ContactPairs2D {
public:
    ContactPair2D* Find(std::int64_t idA, std::int64_t idB);
    // A new pair of ids not yet present; it joins the walk at the next Walk.
    ContactPair2D& Add(std::int64_t idA, std::int64_t idB);

    // Visits every pair in id order; a pair leaves when visit returns false. Pairs added during
    // the walk wait for the next one.
    template <typename Visit> void Walk(Visit visit) {
        MergeAdded();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _order.size(); ++i) {
            const Key key = _order[i];
            if (visit(_slots[key.slot]))
                _order[kept++] = key;
            else
                Release(key.slot);
        }
        _order.resize(kept);
    }

    // Every pair, in no particular order.
    template <typename F> bool AnyOf(F f) const {
        for (const Key& key : _order)
            if (f(_slots[key.slot])) return true;
        for (const Key& key : _added)
            if (f(_slots[key.slot])) return true;
        return false;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    // A pair's ids with its place in _slots: the entries of the index and of the walk order.
    struct Key {
        std::int64_t idA = 0, idB = 0;
        std::uint32_t slot = kEmpty;
        friend bool operator<(const Key& x, const Key& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }
    };

    static std::size_t Hash(std::int64_t idA, std::int64_t idB);
    void MergeAdded();
    void Release(std::uint32_t slot);
    void Grow();
    void EraseFromIndex(std::int64_t idA, std::int64_t idB);

    std::deque<ContactPair2D> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Key> _order; // walked, by ids
    std::vector<Key> _added; // since the last walk
    std::vector<Key> _merged;
    // Open addressing with linear probing; at most half full.
    std::vector<Key> _index;
    std::size_t _indexed = 0;
};

} // namespace Engine::internal
