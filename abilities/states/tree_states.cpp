/*
 * Reacts to overlap abilities by comparing the ability's ID with the one each state accepts; other
 * abilities are ignored.
 */
#include "abilities/states/tree_states.h"

#include "abilities/character_abilities/base_action_ability.h"
#include "actors/base_2d_actor.h"
#include "actors/i_hold_object.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "engine/core/transform.h"

namespace Veltra {

void UnharvestedState::NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor*, const PlayEffectsDelegate&) {
    auto* tree = dynamic_cast<Base2DActor*>(Actor());
    if (!tree || !ability || ability->ID() != _sawTreeAbilityId) return;
    // The state change may remove the tree, so it is checked again before its holder is asked to
    // let go.
    Engine::Weak<Base2DActor> felled = tree;
    tree->ChangeState(_harvestStateId.Value());
    if (!felled) return;
    if (IHoldObject* holder = felled->HoldingObject()) holder->EndHold(felled.Get());
}

void HarvestedState::NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor*, const PlayEffectsDelegate&) {
    auto* tree = dynamic_cast<Base2DActor*>(Actor());
    // The truck is the ability's owner, not the reported actor. A null ability gives no truck, so
    // the ID is not read from it.
    auto* truck = ability ? dynamic_cast<VehicleWithHolder*>(ability->Owner()) : nullptr;
    if (!tree || !truck || ability->ID() != _carryTreeAbilityId) return;
    const Engine::Transform* holder = truck->HolderTransform();
    if (!holder || holder->ChildCount() > 0) return;
    truck->BeginHold(tree, true, false, false);
}

} // namespace Veltra
