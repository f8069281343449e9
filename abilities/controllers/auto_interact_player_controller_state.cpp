/*
 * Entry hands one interaction to the pawn, and a routine on the controller then polls it until it
 * is done. The id stored on entry and emptied on exit links the two: it tells the routine whether
 * its move to the default state is still wanted.
 */
#include "abilities/controllers/auto_interact_player_controller_state.h"

#include "abilities/controllers/controller.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/player_controller_blackboard.h"
#include "abilities/interactions/actor_interaction.h"
#include "actors/base_2d_actor.h"

namespace Veltra {

void AutoInteractPlayerControllerState::Enter() {
    PlayerControllerState::Enter();
    const Engine::StringVariable* defaultState = _defaultStateID.Get();
    _nextStateID = defaultState ? defaultState->Value() : std::string();
    auto* blackboard = dynamic_cast<PlayerControllerBlackboard*>(Blackboard());
    ActorInteraction* interaction = blackboard ? blackboard->NextInteraction() : nullptr;
    Veltra::Controller* controller = Controller();
    if (!interaction || !controller) {
        // With nothing to run the state moves on at once, from inside its own Enter.
        if (ControllerStateMachine* machine = Parent()) machine->ChangeState(_nextStateID);
        return;
    }
    interaction->RunInteraction(controller->PossessedPawn());
    Engine::StartRoutine(controller, WaitForInteraction(this, interaction));
    // Emptied so that a later entry does not run the same interaction again.
    blackboard->SetNextInteraction(nullptr);
}

void AutoInteractPlayerControllerState::Exit(bool forceExit) {
    _nextStateID.clear();
    PlayerControllerState::Exit(forceExit);
}

Engine::Routine AutoInteractPlayerControllerState::WaitForInteraction(
    Engine::Weak<AutoInteractPlayerControllerState> self, Engine::Weak<ActorInteraction> interaction) {
    // An interaction that raises its running flag a frame late is not taken for finished.
    co_await Engine::NextFrame();
    while (interaction && interaction->IsRunning()) co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    if (!self || self->_nextStateID.empty()) co_return;
    if (ControllerStateMachine* machine = self->Parent()) machine->ChangeState(self->_nextStateID);
}

} // namespace Veltra
