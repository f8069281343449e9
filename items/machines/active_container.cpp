/*
 * Turns a state change of the container's machine or of the switch's into what is visible.
 * NotifyStateChanged filters the sender; OnStateChanged reads both current state ids, settles the
 * clash of open and on first, then rebuilds visibility from nothing. The list of draggables is
 * gathered afresh before each use, so it follows what was put in or taken out.
 */
#include "items/machines/active_container.h"

#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <string>

namespace Veltra {

namespace {

using Studio::Brackwell::Hoistel::Components::Hoistel;

std::string CurrentStateId(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

void SetAllActive(const std::vector<Engine::Weak<Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (Engine::GameObject* live = object.Get()) live->SetActive(active);
}

} // namespace

void ActiveContainer::NotifyStateChanged(Engine::Object* source) {
    auto* machine = dynamic_cast<ActorStateMachine*>(source);
    if (!machine) return;
    const Actor* activation = _activationActor.Get();
    if (machine == StateMachine() || (activation && machine == activation->StateMachine())) OnStateChanged();
}

void ActiveContainer::OnStateChanged() {
    Actor* activation = _activationActor.Get();
    const std::string own = CurrentStateId(this);
    const std::string switched = CurrentStateId(activation);
    const bool open = own == _openStateID.Value();
    // Returns before touching any object: the pass caused by the switch's change does the showing,
    // with the switch already off.
    if (activation && switched == _onStateID.Value() && open) {
        // That change tells the container again.
        activation->ChangeState(_offStateID.Value());
        return;
    }
    Engine::Debug::Log("State: " + own + "/" + switched);
    // Hiding all four lists first lets an object sit in two of them: with the container closed and
    // the switch off, one listed under open and off is hidden here and shown again by the off
    // list.
    for (const auto* objects : {&_openStateObjects, &_closedStateObjects, &_onStateObjects, &_offStateObjects})
        SetAllActive(*objects, false);
    if (open) {
        SetAllActive(_openStateObjects, true);
        CollectChildDraggables();
        SetChildDraggablesActive(true);
    } else if (own == _closedStateID.Value()) {
        SetAllActive(_closedStateObjects, true);
        CollectChildDraggables();
        SetChildDraggablesActive(false);
    }
    if (switched == _onStateID.Value())
        SetAllActive(_onStateObjects, true);
    else if (switched == _offStateID.Value())
        SetAllActive(_offStateObjects, true);
}

bool ActiveContainer::CanHaveObjectPlacedOnToThis() {
    return CurrentStateId(this) == _openStateID.Value() && Static2DObject::CanHaveObjectPlacedOnToThis();
}

void ActiveContainer::CollectChildDraggables() {
    _childDraggables.clear();
    Hoistel* own = Draggable();
    if (!own) return;
    std::vector<Hoistel*> under;
    // Inactive ones must be found too, since closing deactivates them and opening has to reach
    // them again.
    own->GetGameObject()->GetComponentsInChildren(under, true);
    for (Hoistel* draggable : under) _childDraggables.emplace_back(draggable);
}

void ActiveContainer::SetChildDraggablesActive(bool active) {
    const Hoistel* own = Draggable();
    // The search starts at the container's own object, so its own drag component is in the list;
    // without this test closing would deactivate that object too.
    for (const auto& draggable : _childDraggables)
        if (Hoistel* live = draggable.Get(); live && live != own) live->GetGameObject()->SetActive(active);
}

} // namespace Veltra
