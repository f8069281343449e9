#pragma once

#include "core/state_machines/state_machine.h"

namespace Veltra {

class GameMode;

// A game mode's state machine: knows, weakly, the mode that ticks it. Clones keep that mode
// (the copy constructor carries it).
class GameModeStateMachine : public Engine::AssetType<GameModeStateMachine, StateMachines::StateMachine> {
public:
    // None when none was set or the mode is gone.
    Veltra::GameMode* GameMode() const { return _gameMode.Get(); }
    void SetGameMode(Veltra::GameMode* gameMode) { _gameMode = gameMode; }

private:
    Engine::Weak<Veltra::GameMode> _gameMode;
};

} // namespace Veltra
