/*
 * Picks the input player on first use and keeps it; while the input actions are not ready nothing
 * is stored, so the next call tries again.
 */
#include "abilities/controllers/player_controller.h"

#include "engine/input/input_actions.h"

namespace Veltra {

void PlayerController::InitializeInput() {
    if (!Engine::InputActions::IsReady()) return;
    // With two players, indices 0 and 1 are known; -1 and 2 fall back to the system player.
    const bool known = _playerIndex >= 0 && _playerIndex < Engine::ActionPlayers::Count();
    _inputPlayer = known ? Engine::ActionPlayers::GetPlayer(_playerIndex) : Engine::ActionPlayers::SystemPlayer();
}

Engine::InputPlayer* PlayerController::InputPlayer() {
    if (!_inputPlayer) InitializeInput();
    return _inputPlayer;
}

} // namespace Veltra
