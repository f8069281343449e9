#pragma once

#include "core/state_machines/typed_state.h"
#include "flow/game_modes/game_mode_state_machine.h"

namespace Veltra {

// The base of a game mode's states. Concrete states derive through
// Engine::AssetType<Derived, GameModeState>.
class GameModeState : public Engine::AssetType<GameModeState, StateMachines::TypedState<GameModeStateMachine>> {
public:
    // The mode of the state's machine; none without a machine of this type or its mode.
    Veltra::GameMode* GameMode() const {
        GameModeStateMachine* machine = Parent();
        return machine ? machine->GameMode() : nullptr;
    }
};

} // namespace Veltra
