/*
 * Passes drag and spawn events to the state that is current when each event arrives. Every handler
 * casts the untyped objects to the types it needs, looks up the touch state and forwards the call
 * only when all of them are there. No state is remembered between events, so after a state change
 * the next event goes to the new state.
 */
#include "abilities/controllers/touch_player_controller.h"

#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/touch_player_controller_state.h"
#include "actors/actor.h"
#include "actors/drag/hoistel.h"
#include "core/timing/ovistat.h"
#include "ui/drag_drop/panel_settings.h"

namespace Veltra {

using Studio::Brackwell::Hoistel::Components::Hoistel;

TouchPlayerControllerState* TouchPlayerController::CurrentTouchState() const {
    const ControllerStateMachine* machine = StateMachine();
    // Null both without a machine and when the current state is of another kind, so the handlers
    // need a single check.
    return machine ? dynamic_cast<TouchPlayerControllerState*>(machine->CurrentState()) : nullptr;
}

void TouchPlayerController::OnGrabbed(Engine::Object* source) {
    auto* draggable = dynamic_cast<Hoistel*>(source);
    if (TouchPlayerControllerState* state = CurrentTouchState(); state && draggable) state->OnGrabbed(draggable);
}

void TouchPlayerController::OnPlaced(Engine::Object* source, Engine::Object* target) {
    auto* draggable = dynamic_cast<Hoistel*>(source);
    auto* onto = dynamic_cast<Hoistel*>(target);
    // Both ends must be drag components; a placement with either one missing or of another type is
    // dropped.
    if (TouchPlayerControllerState* state = CurrentTouchState(); state && draggable && onto)
        state->OnPlaced(draggable, onto);
}

void TouchPlayerController::OnPlacedOnUI(Engine::Object* source, Engine::Object* target) {
    auto* draggable = dynamic_cast<Hoistel*>(source);
    auto* panel = dynamic_cast<UI::PanelSettings*>(target);
    if (TouchPlayerControllerState* state = CurrentTouchState(); state && draggable && panel)
        state->OnPlacedOnUI(draggable, panel);
}

void TouchPlayerController::OnReleased(Engine::Object* source) {
    auto* draggable = dynamic_cast<Hoistel*>(source);
    if (TouchPlayerControllerState* state = CurrentTouchState(); state && draggable) state->OnReleased(draggable);
}

void TouchPlayerController::OnActorSpawned(Engine::Object* /*source*/, Engine::Object* actor) {
    // The timer spans the cast and the state's handler. An early return added between here and the
    // close would leave the context open.
    auto context = Quillfen::Ovistat::OpenNewTimerContext("TouchPlayerController_OnActorSpawned");
    auto* spawned = dynamic_cast<Actor*>(actor);
    if (TouchPlayerControllerState* state = CurrentTouchState(); state && spawned) state->OnActorSpawned(spawned);
    Quillfen::Ovistat::CloseTimerContext(context);
}

} // namespace Veltra
