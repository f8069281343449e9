#pragma once

// Engine-internal: the pairs of colliders a 2D world tracks between contact dispatches.

#include "engine/core/object.h"

#include <algorithm>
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
    // the counts below: neither side can gain a listener unless a component is added somewhere
    // or a collider of the world joins or leaves a body.
    std::uint8_t deafA = 0, deafB = 0;
    std::uint64_t deafAsOfComponents = kNotYet;
    std::uint32_t deafAsOfAttachment = 0;

    static constexpr std::uint64_t kNotYet = ~std::uint64_t{0};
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
    // during the walk wait for the next; pairs woken during it are visited by it when they come
    // after the one being visited.
    template <typename Visit> void Walk(Visit visit) {
        MergeAdded();
        _kept.clear();
        _late.clear();
        _lateNext = 0;
        _walking = true;
        std::size_t next = 0;
        for (;;) {
            const bool late = _lateNext < _late.size() && (next == _order.size() || _late[_lateNext] < _order[next]);
            if (!late && next == _order.size()) break;
            _current = late ? _late[_lateNext++] : _order[next++];
            switch (visit(At(_current.slot))) {
            case Fate::Leave: Release(_current); break;
            case Fate::Stay: _kept.push_back(_current); break;
            case Fate::StayQuiet: SetAside(_current.slot); break;
            }
        }
        _walking = false;
        _order.swap(_kept);
    }
    // Wakes each quiet pair for which wake holds (during a walk as Change does).
    template <typename Wake> void WakeQuiet(Wake wake) {
        const std::size_t lateBefore = _late.size();
        for (std::size_t i = _quiet.size(); i-- > 0;) {
            const std::uint32_t slot = _quiet[i];
            if (!wake(At(slot))) continue;
            const Key key = TakeFromQuiet(slot);
            if (_walking && _current < key)
                _late.push_back(key);
            else
                _added.push_back(key);
        }
        if (_late.size() > lateBefore) {
            std::sort(_late.begin() + static_cast<std::ptrdiff_t>(lateBefore), _late.end());
            std::inplace_merge(_late.begin() + static_cast<std::ptrdiff_t>(_lateNext),
                               _late.begin() + static_cast<std::ptrdiff_t>(lateBefore), _late.end());
        }
    }

    // Whether f holds for any pair, taken in no particular order.
    template <typename F> bool AnyOf(F f) const {
        for (const Key& key : _order)
            if (f(At(key.slot))) return true;
        for (const Key& key : _added)
            if (f(At(key.slot))) return true;
        for (std::size_t i = _lateNext; i < _late.size(); ++i)
            if (f(At(_late[i].slot))) return true;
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
    Key TakeFromQuiet(std::uint32_t slot);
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
    std::vector<Key> _kept;               // by the walk under way
    std::vector<Key> _late;               // woken during the walk, ahead of it, by ids
    std::size_t _lateNext = 0;
    Key _current;                         // being visited
    bool _walking = false;
    std::vector<std::uint32_t> _quiet;    // set aside, in no order
    std::vector<std::uint32_t> _quietAt;  // by slot: its place in _quiet, or kEmpty
    // Open addressing with linear probing; at most half full.
    std::vector<Key> _index;
    std::size_t _indexed = 0;
};

} // namespace Engine::internal
