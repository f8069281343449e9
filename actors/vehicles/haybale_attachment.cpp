/*
 * Holds actors on one of two carrier transforms and moves them across as the state machine changes
 * state. BeginHold sheds what is stacked on the actor, parents it to the carrier that fits the
 * present state and lays it at that carrier's origin. NotifyStateChanged later shifts whatever
 * children the other carrier has, so the parent link, and not a list of held actors, decides what
 * moves. Each laying also calls the bale's HaybaleStackBlocker, if it has one.
 */
#include "actors/vehicles/haybale_attachment.h"

#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/haybale_stack_blocker.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <optional>
#include <string>
#include <vector>

namespace Veltra {

void HaybaleAttachment::BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool /*muteSound*/) {
    if (!toHold || toHold == this) return;
    // A lifted fork takes a bale up at once: the load of a fork left lifted restores its state
    // before its bales come back onto it.
    Engine::Transform* carrier = IsLifted() ? HaybaleParentUp.Get() : HaybaleParentDown.Get();
    Hoistel* bale = toHold->Draggable();
    // Tested before the first change, so a refused bale keeps its holder and its place.
    if (!bale || !carrier) {
        Engine::Debug::LogError("[HaybaleAttachment] " + GetGameObject()->GetName() + " cannot hold " +
                                toHold->GetGameObject()->GetName() + ": " + (bale ? "no carrier" : "no drag component"));
        return;
    }
    bale->SetPositionUpdatesEnabled(false);
    ForgetHeld(toHold);
    AddHeld(toHold);
    toHold->SetHoldingObject(this);
    // Before the bale moves, so that what is dropped off it lands where the bale was, and not
    // back on the bale.
    const bool blocked = toHold->BlockChildrenOverride;
    toHold->BlockChildrenOverride = true;
    DropStackedOn(*toHold);
    // The earlier value is put back, not false, since a blocker may have set it on another
    // attachment. LayOnCarrier then lets the blocker decide it from the new parent.
    toHold->BlockChildrenOverride = blocked;
    bale->SetParent(carrier);
    LayOnCarrier(toHold->GetTransform());

    ResetRenderersRecursive();
    // A fork that rides on another actor has that actor sort again. A Vehicle there hands its own
    // layer down to its attachment.
    if (Hoistel* own = Draggable())
        if (Hoistel* below = own->MyParentHoistelComponent())
            if (Base2DActor* vehicle = below->Actor()) vehicle->UpdateSortingLayers(std::nullopt, true);

    Engine::Vector3 position;
    Engine::Quaternion rotation;
    GetHeldObjectParameters(toHold, position, rotation, adjustRotation);
    ApplyHeldObjectParameters(toHold, position, rotation, adjustRotation, moveImmediately);
    Engine::StartRoutine(this, RestoreRotationNextFrame(this, toHold));
    RaiseHeldActorsChanged();
}

bool HaybaleAttachment::IsLifted() const {
    const ActorStateMachine* machine = StateMachine();
    const StateMachines::State* state = machine ? machine->CurrentState() : nullptr;
    // Without a machine or a current state the fork counts as lowered, so new bales go to the
    // lower carrier.
    return state && state->ID() == LiftedStateID;
}

void HaybaleAttachment::NotifyDroppedFromVehicle(Vehicle* vehicle) {
    Draggable2DObject::NotifyDroppedFromVehicle(vehicle);
    ChangeState(ReadyStateID);
}

void HaybaleAttachment::NotifyStateChanged() {
    Draggable2DObject::NotifyStateChanged();
    const ActorStateMachine* machine = StateMachine();
    const StateMachines::State* state = machine ? machine->CurrentState() : nullptr;
    if (!state || !IsActiveAndEnabled()) return;
    Engine::Debug::Log("[HaybaleAttachment] state changed " + std::string(state->ID()));
    // A state other than these two leaves the bales on the carrier they are on.
    if (state->ID() == LiftedStateID)
        MoveBales(HaybaleParentDown.Get(), HaybaleParentUp.Get());
    else if (state->ID() == ReadyStateID)
        MoveBales(HaybaleParentUp.Get(), HaybaleParentDown.Get());
}

void HaybaleAttachment::MoveBales(Engine::Transform* from, Engine::Transform* to) {
    if (!from || !to) {
        Engine::Debug::LogError("[HaybaleAttachment] " + GetGameObject()->GetName() + " is missing a carrier");
        return;
    }
    // Copied first, since reparenting takes each child out of `from` and shifts the indexes. With
    // A, B and C, a direct loop would move A, find C at index 1 and leave B behind.
    std::vector<Engine::Transform*> bales;
    for (int i = 0; i < from->ChildCount(); ++i) bales.push_back(from->GetChild(i));
    for (Engine::Transform* bale : bales) {
        Reparent(bale, to);
        LayOnCarrier(bale);
        if (auto* actor = bale->GetGameObject()->GetComponent<Base2DActor>()) actor->SetShouldBeAdjustingRotation(false);
    }
}

void HaybaleAttachment::LayOnCarrier(Engine::Transform* bale) {
    bale->SetLocalScale({1, 1, 1});
    bale->SetLocalRotation(Engine::Quaternion::Euler(_dropRotationOffset));
    bale->SetLocalPosition({0, 0, 0});
    // The blocker would otherwise notice the new parent only in its late update. Called here, it
    // sets the layer and the blocking at once, and writes the rotation and position again.
    if (auto* blocker = bale->GetGameObject()->GetComponent<HaybaleStackBlocker>()) blocker->OnTransformParentChanged();
}

void HaybaleAttachment::DropStackedOn(Base2DActor& bale) {
    Hoistel* own = bale.Draggable();
    if (!own) return;
    // Gathered before anything is dropped, because EndHold may change the list being read, and
    // weakly, because one actor's notification may destroy another.
    std::vector<Engine::Weak<Base2DActor>> stacked;
    for (const auto& component : own->MyChildHoistelComponents())
        if (component && component->MyParentHoistelComponent() == own && component->Actor())
            stacked.emplace_back(component->Actor());
    for (const Engine::Weak<Base2DActor>& actor : stacked) {
        if (!actor) continue;
        bale.EndHold(actor.Get());
        actor->NotifyDroppedFromDraggable(&bale);
    }
}

Engine::Routine HaybaleAttachment::RestoreRotationNextFrame(Engine::Weak<HaybaleAttachment> self,
                                                            Engine::Weak<Base2DActor> bale) {
    // Either the fork or the bale may be destroyed during the wait, so both are tested after it.
    co_await Engine::NextFrame();
    if (self && bale) bale->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(self->_dropRotationOffset));
}

} // namespace Veltra
