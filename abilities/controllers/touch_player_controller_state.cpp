/*
 * Keeps the block flag in the runtime's run state. Reading before it was ever set gives false, and
 * setting it without a current runtime does nothing.
 */
#include "abilities/controllers/touch_player_controller_state.h"

#include "engine/core/runtime.h"

namespace Veltra {

namespace {
struct BlockState {
    bool blocked = false;
};
} // namespace

bool TouchPlayerControllerState::BLOCKACTORINTERACTIONS() {
    const BlockState* state = Engine::Runtime::TryRunState<BlockState>();
    return state && state->blocked;
}

void TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(bool block) {
    if (!Engine::Runtime::TryCurrent()) return;
    Engine::Runtime::RunState<BlockState>().blocked = block;
}

} // namespace Veltra
