/*
 * Ties a possessed pawn and a state machine to the life of one component. Creation registers the
 * controller, prepares the machine and enters the default state; the default pawn is possessed
 * later, at start, so the first state is entered without it. Destruction unregisters the
 * controller and then lets the machine go. A change of pawn tells the pawns themselves before it
 * raises the events set in the editor.
 */
#include "abilities/controllers/controller.h"

#include "abilities/controllers/controller_collection.h"
#include "abilities/controllers/controller_state_machine.h"
#include "actors/base_2d_actor.h"
#include "core/state_machines/state.h"
#include "flow/game_modes/game_mode.h"

namespace Veltra {

// Lifecycle

void Controller::OnCreate() {
    if (ControllerCollection* collection = _collection.Get()) collection->Add(this);
    InitializeStateMachine();
    ActivateStateMachine();
}

void Controller::OnStart() {
    if (Base2DActor* pawn = _defaultPossessedPawn.Get()) Possess(pawn);
}

void Controller::OnDestroy() {
    if (ControllerCollection* collection = _collection.Get()) collection->Remove(this);
    ReleaseStateMachine();
}

void Controller::OnUpdate() {
    if (ControllerStateMachine* machine = _stateMachine.Get(); machine && !Frozen()) machine->Update();
}

void Controller::OnLateUpdate() {
    if (ControllerStateMachine* machine = _stateMachine.Get(); machine && !Frozen()) machine->LateUpdate();
}

// State machine

void Controller::InitializeStateMachine() {
    ControllerStateMachine* authored = _stateMachine.Get();
    if (authored && _cloneStateMachine) {
        StateMachines::StateMachine* clone = authored->Clone();
        auto* live = dynamic_cast<ControllerStateMachine*>(clone);
        // A clone of another type cannot serve here: it is destroyed and the controller goes on
        // without a machine, not with the authored one.
        if (clone && !live) Engine::Object::Destroy(clone);
        _stateMachine = live;
        // With cloning off the machine is the authored asset itself, which ReleaseStateMachine
        // must leave alive.
        _ownsStateMachine = live != nullptr;
    }
    ControllerStateMachine* machine = _stateMachine.Get();
    if (!machine) return;
    machine->Initialize();
    // Comes before ActivateStateMachine, because the first state's Enter may already ask for its
    // controller.
    machine->SetController(this);
}

void Controller::ActivateStateMachine() {
    if (ControllerStateMachine* machine = _stateMachine.Get()) machine->ChangeState(DefaultStateID());
}

void Controller::ReleaseStateMachine() {
    ControllerStateMachine* machine = _stateMachine.Get();
    if (!machine) return;
    if (_ownsStateMachine) Engine::Object::Destroy(machine);
    _stateMachine = nullptr;
    _ownsStateMachine = false;
}

bool Controller::Frozen() {
    const GameMode* mode = GameMode::CurrentGameMode();
    return mode && mode->Paused();
}

std::string Controller::CurrentStateID() const {
    const ControllerStateMachine* machine = _stateMachine.Get();
    const StateMachines::State* state = machine ? machine->CurrentState() : nullptr;
    return state ? state->ID() : std::string();
}

void Controller::ChangeState(std::string_view id) {
    if (ControllerStateMachine* machine = _stateMachine.Get()) machine->ChangeState(id);
}

Tags::TagContainer* Controller::GetTagContainer() { return _tags.Get(); }

// Possession

void Controller::Possess(Base2DActor* pawn) {
    Base2DActor* current = _possessedPawn.Get();
    if (pawn == current) return;
    if (current) {
        // The old pawn and the unpossessed listeners are told while PossessedPawn() still returns
        // the old pawn; the new pawn hears only after the switch.
        current->NotifyControllerChanged(nullptr);
        if (Engine::ObjectGameEvent* unpossessed = _onUnpossessed.Get()) unpossessed->Raise(current, this);
    }
    _possessedPawn = pawn;
    if (pawn) {
        pawn->NotifyControllerChanged(this);
        if (Engine::ObjectGameEvent* possessed = _onPossessed.Get()) possessed->Raise(pawn, this);
    }
    if (Engine::ObjectGameEvent* changed = _onPossessedChanged.Get()) changed->Raise(this, this);
}

void Controller::Unpossess() {
    Base2DActor* current = _possessedPawn.Get();
    if (!current) return;
    current->NotifyControllerChanged(nullptr);
    if (Engine::ObjectGameEvent* unpossessed = _onUnpossessed.Get()) unpossessed->Raise(current, this);
    // Cleared after the unpossessed event, in the same order as in Possess.
    _possessedPawn = nullptr;
    if (Engine::ObjectGameEvent* changed = _onPossessedChanged.Get()) changed->Raise(this, this);
}

} // namespace Veltra
