/*
 * Switches the cursor between locked and hidden, and free and visible, at start and on a key
 * press. The flag that limits the lock at start to once is held in a runtime service and not in
 * the component, so controllers that start later in the same run see it and leave the cursor as it
 * is.
 */
#include "core/input/cursor_controller.h"

#include "engine/core/runtime.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"

namespace Veltra {

namespace {

struct CursorControllerState final : Engine::RuntimeService {
    bool s_DidInitialize = false;
};

void LockAndHide() {
    Engine::Cursor::SetLockState(Engine::CursorLockMode::Locked);
    Engine::Cursor::SetVisible(false);
}

} // namespace

bool CursorController::DidInitialize() { return Engine::Runtime::Service<CursorControllerState>().s_DidInitialize; }

void CursorController::OnStart() {
    auto& state = Engine::Runtime::Service<CursorControllerState>();
    if (applyOnStart && !state.s_DidInitialize) {
        LockAndHide();
        state.s_DidInitialize = true;
    }
    if (dontDestroyOnLoad) DontDestroyOnLoad(GetGameObject());
}

void CursorController::OnUpdate() {
    using Engine::Input;
    if (!Input::GetKeyDown(Engine::KeyCode::BackQuote) || !Input::GetKey(Engine::KeyCode::LeftShift)) return;
    // Only locked and hidden together lead to a release; a mixed state, such as locked but
    // visible, is locked and hidden first.
    if (Engine::Cursor::LockState() == Engine::CursorLockMode::Locked && !Engine::Cursor::Visible()) {
        Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
        Engine::Cursor::SetVisible(true);
    } else {
        LockAndHide();
    }
}

} // namespace Veltra
