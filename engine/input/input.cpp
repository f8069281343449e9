/*
 * Answers input and cursor queries from the state held by InputSystem, without reading devices
 * itself. Queries use Find and fall back to a neutral answer when there is no input system;
 * setters use Get and do nothing if it gives none. Key queries pass mouse keys on to the button
 * queries, so both forms read the same state.
 */
#include "engine/input/input.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/input/cursor.h"
#include "engine/input/input_system.h"

namespace Engine {

using internal::InputSystem;

namespace {
// These checks must come before Index, a plain cast that would turn -1 into a huge array position.
bool ValidButton(int button) { return button >= 0 && button < MouseButtonCount; }
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
std::size_t Index(int value) { return static_cast<std::size_t>(value); }
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
} // namespace

int Input::TouchCount() {
    const InputSystem* input = InputSystem::Find();
    return input ? static_cast<int>(input->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* input = InputSystem::Find();
    if (!input || index < 0 || index >= static_cast<int>(input->touches.size())) {
        // TouchCount looks the system up again, so the message also works without one and reports
        // 0 touches.
        Debug::LogError(format("[Input] touch index {} is out of range ({} touches)", index, TouchCount()));
        return Touch{};
    }
    return input->touches[Index(index)];
}

bool Input::TouchSupported() {
    const InputSystem* input = InputSystem::Find();
    return input && input->touchSupported;
}

bool Input::MouseAsTouch() {
    if (const InputSystem* input = InputSystem::Find()) return input->mouseAsTouch;
    // Without an input system this answers true, whereas TouchSupported answers false.
    return true;
}

void Input::SetMouseAsTouch(bool enabled) {
    if (InputSystem* input = InputSystem::Get()) input->mouseAsTouch = enabled;
}

bool Input::GetMouseButton(int button) {
    const InputSystem* input = InputSystem::Find();
    return input && ValidButton(button) && input->mouseHeld[Index(button)];
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* input = InputSystem::Find();
    return input && ValidButton(button) && input->mouseDown[Index(button)];
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* input = InputSystem::Find();
    return input && ValidButton(button) && input->mouseUp[Index(button)];
}

Vector3 Input::MousePosition() {
    const InputSystem* input = InputSystem::Find();
    // The position is two-dimensional; z is always 0.
    return input ? Vector3(input->mousePosition.x, input->mousePosition.y, 0) : Vector3::Zero();
}

Vector2 Input::MouseScrollDelta() {
    const InputSystem* input = InputSystem::Find();
    return input ? input->scrollDelta : Vector2::Zero();
}

bool Input::GetKey(KeyCode key) {
    // Mouse keys leave before ValidKey and the key arrays are consulted, as their state is kept
    // with the buttons. The button number is then checked by GetMouseButton.
    if (IsMouseKey(key)) return GetMouseButton(MouseButtonOf(key));
    const InputSystem* input = InputSystem::Find();
    return input && ValidKey(key) && input->keyHeld[Index(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    if (IsMouseKey(key)) return GetMouseButtonDown(MouseButtonOf(key));
    const InputSystem* input = InputSystem::Find();
    return input && ValidKey(key) && input->keyDown[Index(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    if (IsMouseKey(key)) return GetMouseButtonUp(MouseButtonOf(key));
    const InputSystem* input = InputSystem::Find();
    return input && ValidKey(key) && input->keyUp[Index(key)];
}

// Scans keys first and mouse buttons after, stopping at the first one held.
bool Input::AnyKey() {
    const InputSystem* input = InputSystem::Find();
    if (!input) return false;
    for (bool held : input->keyHeld)
        if (held) return true;
    for (bool held : input->mouseHeld)
        if (held) return true;
    return false;
}

// Looks at presses new in this frame: a key held since an earlier frame makes AnyKey true but not
// this.
bool Input::AnyKeyDown() {
    const InputSystem* input = InputSystem::Find();
    if (!input) return false;
    for (bool down : input->keyDown)
        if (down) return true;
    for (bool down : input->mouseDown)
        if (down) return true;
    return false;
}

CursorLockMode Cursor::LockState() {
    const InputSystem* input = InputSystem::Find();
    return input ? input->lockState : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputSystem* input = InputSystem::Get()) input->lockState = mode;
}

bool Cursor::Visible() {
    const InputSystem* input = InputSystem::Find();
    // With no input system the cursor counts as visible.
    return !input || input->cursorVisible;
}

void Cursor::SetVisible(bool visible) {
    if (InputSystem* input = InputSystem::Get()) input->cursorVisible = visible;
}

} // namespace Engine
