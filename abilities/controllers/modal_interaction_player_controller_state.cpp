/*
 * Runs one interaction from start to finish while dragging is off, then hands control back to the
 * default state. Entry reads the interaction and its target from the blackboard and starts a
 * routine on the controller. The routine holds weak references because the state, interaction,
 * target and machine may each go away while it waits. Without an interaction or a controller,
 * entry logs an error and changes to the default state at once.
 */
#include "abilities/controllers/modal_interaction_player_controller_state.h"

#include "abilities/controllers/controller.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/player_controller_blackboard.h"
#include "abilities/interactions/actor_interaction.h"
#include "actors/actor.h"
#include "actors/drag/hoistel_config.h"
#include "engine/core/log.h"

#include <string>

namespace Veltra {

namespace {

// Switches dragging back on when the routine's frame goes, however it ends.
class DraggingOff {
public:
    explicit DraggingOff(Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> config) : _config(config) {
        if (_config) _config->SetEnabled(false);
    }
    ~DraggingOff() {
        if (_config) _config->SetEnabled(true);
    }
    // Not copyable, since a copy's destructor would switch dragging on while the first guard still
    // needs it off.
    DraggingOff(const DraggingOff&) = delete;
    DraggingOff& operator=(const DraggingOff&) = delete;

private:
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> _config;
};

} // namespace

void ModalInteractionPlayerControllerState::Enter() {
    PlayerControllerState::Enter();
    const auto* blackboard = dynamic_cast<const PlayerControllerBlackboard*>(Blackboard());
    ActorInteraction* interaction = blackboard ? blackboard->NextInteraction() : nullptr;
    Veltra::Controller* controller = Controller();
    if (!interaction || !controller) {
        Engine::Debug::LogError(
            "[ModalInteractionPlayerControllerState] missing next interaction in player controller blackboard");
        if (ControllerStateMachine* machine = Parent()) machine->ChangeState(_defaultStateID.Value());
        return;
    }
    Engine::StartRoutine(controller, RunInteractionRoutine(this, interaction, blackboard->NextInteractionTarget()));
}

Engine::Routine ModalInteractionPlayerControllerState::RunInteractionRoutine(
    Engine::Weak<ModalInteractionPlayerControllerState> self, Engine::Weak<ActorInteraction> interaction,
    Engine::Weak<Actor> target) {
    if (!self) co_return;
    // Copied before the wait, so the return to the default state still works when this state is
    // gone by then.
    const std::string defaultStateID = self->_defaultStateID.Value();
    Engine::Weak<ControllerStateMachine> machine = self->Parent();
    {
        const DraggingOff dragging(self->_dragConfig);
        // The loop tests the running flag before it first waits, so an interaction that finishes
        // at once costs no frame.
        if (interaction) interaction->RunInteraction(target.Get());
        while (interaction && interaction->IsRunning()) co_await Engine::NextFrame();
    }
    // The guard's scope has closed, so dragging is already on when the default state is entered.
    if (machine) machine->ChangeState(defaultStateID);
}

} // namespace Veltra
