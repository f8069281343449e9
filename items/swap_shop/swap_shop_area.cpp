/*
 * Lays out the shop once the area has loaded. One pass over the area's actors sorts them into
 * locked objects and tagged holders; the holders are then ordered by position and given out one by
 * one. A locked object takes its holder's place and the holder is switched off. Objects that are
 * no longer locked, or for which no holder is left, are switched off instead.
 */
#include "items/swap_shop/swap_shop_area.h"

#include "actors/drag/hoistel.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "items/swap_shop/swap_shop_locked_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Veltra {

namespace {

// Holders in a row or a column closer than 0.01 world units count as level.
struct HolderPlace {
    Base2DActor* holder;
    std::int64_t row;
    std::int64_t column;
};

// Rounds to whole hundredths, so 1.234 becomes 123. Comparing integers gives the sort a consistent
// order, which a pairwise "closer than" test would not.
std::int64_t Hundredths(float value) { return std::llround(static_cast<double>(value) * 100.0); }

} // namespace

void SwapShopArea::OnAreaLoadFinished() {
    PlayArea::OnAreaLoadFinished();
    ArrangeShopObjects();
}

void SwapShopArea::ArrangeShopObjects() {
    const Tags::Tag* holderTag = _shopObjectHolderTag.Get();
    std::vector<SwapShopLockedObject*> lockedObjects;
    std::vector<HolderPlace> holders;
    const std::vector<Engine::Weak<Base2DActor>> actors = Actors();
    for (const Engine::Weak<Base2DActor>& entry : actors) {
        Base2DActor* actor = entry.Get();
        if (!actor) continue;
        if (auto* locked = dynamic_cast<SwapShopLockedObject*>(actor)) {
            lockedObjects.push_back(locked);
            continue;
        }
        // With no holder tag set there are no holders, and every locked object ends up hidden.
        const Tags::TagContainer* tags = holderTag ? actor->GetTagContainer() : nullptr;
        if (!tags || !tags->HasTag(holderTag, Tags::TagComparisonOperation::Match)) continue;
        const Engine::Vector3 at = actor->GetTransform()->Position();
        holders.push_back({actor, Hundredths(at.y), Hundredths(at.x)});
    }
    // The highest row first, and in a row from the left; holders on one spot keep registry order.
    std::stable_sort(holders.begin(), holders.end(), [](const HolderPlace& a, const HolderPlace& b) {
        // Holders at (2, 1), (0, 1.001) and (5, 3) come out as (5, 3), (0, 1.001), (2, 1): the
        // last two share row 100.
        if (a.row != b.row) return a.row > b.row;
        return a.column < b.column;
    });
    std::size_t nextHolder = 0;
    for (SwapShopLockedObject* locked : lockedObjects) {
        // An unlocked object is passed over without using up a holder, so the filled places have
        // no gaps.
        if (!locked->IsLocked() || nextHolder == holders.size()) {
            locked->GetGameObject()->SetActive(false);
            continue;
        }
        Base2DActor* holder = holders[nextHolder++].holder;
        const Engine::Vector3 at = holder->GetTransform()->Position();
        // A draggable object is moved through its draggable; otherwise the transform is set
        // directly and keeps its own depth.
        if (Base2DActor::Hoistel* draggable = locked->Draggable())
            draggable->ImmediatelyUpdatePosition({at.x, at.y});
        else
            locked->GetTransform()->SetPosition({at.x, at.y, locked->GetTransform()->Position().z});
        locked->GetGameObject()->SetActive(true);
        locked->UpdateState();
        holder->GetGameObject()->SetActive(false);
    }
}

} // namespace Veltra
