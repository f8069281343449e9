#pragma once

// Runs the blackboard's next interaction on the controller's own pawn, then moves on to the
// default state two frames after the interaction's running flag falls. Leaving the state first
// cancels that move.

#include "abilities/controllers/player_controller_state.h"
#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"

#include <string>

namespace Veltra {

class ActorInteraction;

class AutoInteractPlayerControllerState
    : public Engine::AssetType<AutoInteractPlayerControllerState, PlayerControllerState> {
public:
    // Set in the editor.
    Engine::Weak<Engine::StringVariable> _defaultStateID;
    // The default state's id while current, empty otherwise.
    std::string _nextStateID;

    bool AllowEquipmentSlotActions() const override { return false; }
    void Enter() override;
    void Exit(bool forceExit) override;

    // Run on the controller.
    static Engine::Routine WaitForInteraction(Engine::Weak<AutoInteractPlayerControllerState> self,
                                              Engine::Weak<ActorInteraction> interaction);
};

} // namespace Veltra
