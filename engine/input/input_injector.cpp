/*
 * Calls describing a device are checked, turned into one InputEvent and appended to the current
 * InputSystem's queue, so events keep the order of the calls. A bad argument logs an error and a
 * missing runtime logs a warning; in both cases nothing is queued. The state carried between calls
 * is injectedMousePosition, which gives a position to button events that come without one.
 * SetTouchSupported goes round the queue and sets its flag at once.
 */
#include "engine/input/input_injector.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"

#include <cmath>

namespace Engine {

using internal::InputSystem;
using Kind = InputEvent::Kind;

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Returns null, after the warning, when no runtime exists, so callers must test the result. `what`
// is the public call's name and serves only the log.
InputSystem* Target(const char* what) {
    InputSystem* input = InputSystem::Get();
    if (!input) Debug::LogWarning(format("[InputInjector] {} ignored: no engine runtime", what));
    return input;
}

// Checks the id and position but not whether the finger is down: a move or up without an earlier
// down is queued as given.
void PushFinger(Kind kind, int fingerId, Vector2 position, const char* what) {
    if (fingerId < 0) {
        Debug::LogError(format("[InputInjector] {}: finger id {} must not be negative", what, fingerId));
        return;
    }
    if (!Finite(position)) {
        Debug::LogError(format("[InputInjector] {}: position of finger {} is not a number", what, fingerId));
        return;
    }
    if (InputSystem* input = Target(what)) input->queue.Push({kind, fingerId, position});
}

// A null position means "where the mouse was last put".
void PushButton(Kind kind, int button, const Vector2* position, const char* what) {
    if (button < 0 || button >= MouseButtonCount) {
        Debug::LogError(format("[InputInjector] {}: there is no mouse button {}", what, button));
        return;
    }
    if (position && !Finite(*position)) {
        Debug::LogError(format("[InputInjector] {}: the position is not a number", what));
        return;
    }
    InputSystem* input = Target(what);
    if (!input) return;
    // Stored before the push, because the event below reads it back. After MouseDown(0, {9, 9}), a
    // plain MouseUp(0) is therefore queued at (9, 9).
    if (position) input->injectedMousePosition = *position;
    input->queue.Push({kind, button, input->injectedMousePosition});
}

void PushKey(Kind kind, KeyCode key, const char* what) {
    // None and Count are exclusive bounds. Mouse keys lie in the same enum but are refused here,
    // since buttons travel as MouseDown and MouseUp events.
    if (key <= KeyCode::None || key >= KeyCode::Count || IsMouseKey(key)) {
        Debug::LogError(format("[InputInjector] {}: {} is not a keyboard key", what, static_cast<int>(key)));
        return;
    }
    if (InputSystem* input = Target(what)) input->queue.Push({kind, static_cast<int>(key), {}});
}

} // namespace

void InputInjector::TouchDown(int fingerId, Vector2 position) { PushFinger(Kind::TouchDown, fingerId, position, "TouchDown"); }
void InputInjector::TouchMove(int fingerId, Vector2 position) { PushFinger(Kind::TouchMove, fingerId, position, "TouchMove"); }
void InputInjector::TouchUp(int fingerId, Vector2 position) { PushFinger(Kind::TouchUp, fingerId, position, "TouchUp"); }

void InputInjector::TouchCancel(int fingerId) {
    if (fingerId < 0) {
        Debug::LogError(format("[InputInjector] TouchCancel: finger id {} must not be negative", fingerId));
        return;
    }
    if (InputSystem* input = Target("TouchCancel")) input->queue.Push({Kind::TouchCancel, fingerId, {}});
}

void InputInjector::MouseMove(Vector2 position) {
    if (!Finite(position)) {
        Debug::LogError("[InputInjector] MouseMove: the position is not a number");
        return;
    }
    InputSystem* input = Target("MouseMove");
    if (!input) return;
    // Updated at the call, not when the queue is read, so a MouseDown later in the same frame
    // already gets this position.
    input->injectedMousePosition = position;
    input->queue.Push({Kind::MouseMove, 0, position});
}

void InputInjector::MouseDown(int button) { PushButton(Kind::MouseDown, button, nullptr, "MouseDown"); }
void InputInjector::MouseDown(int button, Vector2 position) { PushButton(Kind::MouseDown, button, &position, "MouseDown"); }
void InputInjector::MouseUp(int button) { PushButton(Kind::MouseUp, button, nullptr, "MouseUp"); }
void InputInjector::MouseUp(int button, Vector2 position) { PushButton(Kind::MouseUp, button, &position, "MouseUp"); }

void InputInjector::MouseScroll(Vector2 delta) {
    if (!Finite(delta)) {
        Debug::LogError("[InputInjector] MouseScroll: the amount is not a number");
        return;
    }
    // The amount travels in the event's position field; the remembered mouse position stays as it
    // was.
    if (InputSystem* input = Target("MouseScroll")) input->queue.Push({Kind::MouseScroll, 0, delta});
}

void InputInjector::KeyDown(KeyCode key) { PushKey(Kind::KeyDown, key, "KeyDown"); }
void InputInjector::KeyUp(KeyCode key) { PushKey(Kind::KeyUp, key, "KeyUp"); }

void InputInjector::SetTouchSupported(bool supported) {
    if (InputSystem* input = Target("SetTouchSupported")) input->touchSupported = supported;
}

} // namespace Engine
