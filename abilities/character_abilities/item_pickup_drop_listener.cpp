/*
 * Compares what the player holds on each update with the item last reported, and fires an event
 * when that changes. OnUpdate asks Held for the item, which finds the running touch state and
 * keeps a weak link to it, then lets IsValidItem judge a new item by the tags in its stack.
 */
#include "abilities/character_abilities/item_pickup_drop_listener.h"

#include "abilities/controllers/default_touch_player_controller_state.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/tags/tag_query.h"
#include "engine/assets/asset.h"

namespace {

// The running touch state: the authored one never runs, its clone is its machine's current state.
Veltra::DefaultTouchPlayerControllerState* RunningTouchState() {
    for (auto* state : Engine::Assets::FindAll<Veltra::DefaultTouchPlayerControllerState>()) {
        const Veltra::StateMachines::StateMachine* machine = state->State::Parent();
        if (machine && machine->CurrentState() == state) return state;
    }
    return nullptr;
}

} // namespace

void ItemPickupDropListener::OnUpdate() {
    Hoistel* held = Held();
    if (held && !itemPickedUp && IsValidItem(held)) {
        currentItem = held;
        itemPickedUp = true;
        onItemPickedUp.Invoke();
    } else if (itemPickedUp && (!held || held != currentItem.Get())) {
        // Swapping one matching item straight for another takes two updates: this one reports the
        // drop, and the next finds itemPickedUp false and reports the new item.
        currentItem = nullptr;
        itemPickedUp = false;
        onItemDropped.Invoke();
    }
}

ItemPickupDropListener::Hoistel* ItemPickupDropListener::Held() {
    // The search repeats on later calls for as long as no running state is found.
    if (!playerControllerState) playerControllerState = RunningTouchState();
    Veltra::DefaultTouchPlayerControllerState* state = playerControllerState.Get();
    return state ? state->HeldHoistel() : nullptr;
}

bool ItemPickupDropListener::IsValidItem(Hoistel* held) const {
    auto* actor = held->GetComponent<Veltra::Base2DActor>();
    if (!actor) actor = held->GetComponentInParent<Veltra::Base2DActor>();
    return actor && actor->FindDeepestChildMatchingQuery(itemTagQuery.Get());
}
