/*
 * Turns queued input events into one frame's settled keyboard, mouse and touch state. In the Input
 * stage it clears last frame's edges, applies carried and new events in order, derives a touch
 * from the mouse if needed, then publishes the touches. An event that would hide an edge of the
 * same frame, such as a release right after its press, is carried to the next frame. The emulation
 * runs both ways: a real finger can drive mouse button 0, and the mouse can stand in for a finger
 * when no real one is present.
 */
#include "engine/input/input_system.h"

#include "engine/app/application.h"
#include "engine/core/time.h"

#include <algorithm>

namespace Engine::internal {

namespace {
// A new touch this soon after and this close to the last tap counts as the next tap of a series.
constexpr double kMultiTapSeconds = 0.5;
// The distance in pixels runs from where the last tap was released to where the new touch lands.
constexpr float kMultiTapPixels = 40.0f;

// A finger that is over stays in the list for the rest of its frame, so its last phase gets
// published; BeginFrame drops it in the next one.
bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
} // namespace

// The runtime is remembered so the destructor unregisters from the same one. Without a runtime the
// object is still usable, but this constructor adds it to no stage.
InputSystem::InputSystem() : _runtime(Runtime::TryCurrent()) {
    mouseAsTouch = !Application::IsMobilePlatform();
    _working.reserve(64);
    _carried.reserve(16);
    _blocked.reserve(16);
    _fingers.reserve(10);
    touches.reserve(11);
    if (_runtime) _runtime->AddSystem(this);
}

InputSystem::~InputSystem() {
    if (_runtime) _runtime->RemoveSystem(this);
}

InputSystem* InputSystem::Get() { return Runtime::TryCurrent() ? &Runtime::Service<InputSystem>() : nullptr; }

InputSystem* InputSystem::Find() { return Runtime::TryService<InputSystem>(); }

void InputSystem::RunStage(FrameStage stage) {
    if (stage != FrameStage::Input) return;
    const double now = Time::RealtimeSinceStartup();
    BeginFrame(now);
    // Events held back last frame come first, then this frame's, in arrival order.
    _working.clear();
    _working.insert(_working.end(), _carried.begin(), _carried.end());
    _working.insert(_working.end(), queue.Events().begin(), queue.Events().end());
    _carried.clear();
    queue.Clear();
    for (const InputEvent& event : _working)
        if (!Apply(event, now)) _carried.push_back(event);
    // Runs after all events because it compares the frame's final mouse position and button state,
    // and before publishing so its result is included.
    UpdateMouseTouch(now);
    PublishTouches();
}

void InputSystem::BeginFrame(double now) {
    keyDown.fill(false);
    keyUp.fill(false);
    mouseDown.fill(false);
    mouseUp.fill(false);
    scrollDelta = Vector2::Zero();
    _blocked.clear();
    // Taken before any event is applied, so UpdateMouseTouch can measure the whole frame's
    // movement.
    _previousMousePosition = mousePosition;
    std::erase_if(_fingers, [](const Finger& f) { return IsOver(f.touch.phase); });
    for (Finger& finger : _fingers) {
        finger.touch.phase = TouchPhase::Stationary;
        finger.touch.deltaPosition = Vector2::Zero();
        finger.touch.deltaTime = static_cast<float>(now - finger.changedAt);
        // Fixes the base for this frame's moves. With the last change at 1.00 and now at 1.05, two
        // moves both report a deltaTime of 0.05; measured from changedAt, the second would report
        // 0.
        finger.changedBeforeFrame = finger.changedAt;
    }
    if (_mouseFinger.active && IsOver(_mouseFinger.touch.phase)) _mouseFinger.active = false;
}

bool InputSystem::IsBlocked(Item item, int code) const {
    return std::find(_blocked.begin(), _blocked.end(), std::pair{item, code}) != _blocked.end();
}

bool InputSystem::Apply(const InputEvent& event, double now) {
    using Kind = InputEvent::Kind;
    // Depends on the declaration order of Kind: key kinds up to KeyUp, then mouse kinds up to
    // MouseMove, touch kinds after. Scroll events never use the item, as they skip the block check
    // and are never held back.
    const Item item = event.kind <= Kind::KeyUp ? Item::Key : event.kind <= Kind::MouseMove ? Item::Mouse : Item::Finger;
    const bool carriesOrder = event.kind != Kind::MouseScroll;
    // Keys and fingers block one code at a time, but the whole mouse shares code 0. For down, up,
    // move in one frame, the up is held and the move waits behind it, so the release still happens
    // at its own position.
    if (carriesOrder && IsBlocked(item, item == Item::Mouse ? 0 : event.code)) return false;
    // A release of something pressed in this same frame waits, and so does all that follows it.
    auto holdBack = [&] {
        _blocked.emplace_back(item, item == Item::Mouse ? 0 : event.code);
        return false;
    };

    switch (event.kind) {
    case Kind::KeyDown: {
        const auto key = static_cast<std::size_t>(event.code);
        // The code indexes the arrays unchecked, so it must lie below KeyCodeCount. A repeated
        // down for a held key sets no new edge.
        if (!keyHeld[key]) keyHeld[key] = keyDown[key] = true;
        return true;
    }
    case Kind::KeyUp: {
        const auto key = static_cast<std::size_t>(event.code);
        if (!keyHeld[key]) return true;
        if (keyDown[key]) return holdBack();
        keyHeld[key] = false;
        keyUp[key] = true;
        return true;
    }
    case Kind::MouseDown:
        mousePosition = event.position;
        PressMouse(event.code);
        return true;
    case Kind::MouseUp:
        if (mouseDown[static_cast<std::size_t>(event.code)]) return holdBack();
        mousePosition = event.position;
        ReleaseMouse(event.code);
        return true;
    case Kind::MouseMove:
        mousePosition = event.position;
        return true;
    case Kind::MouseScroll:
        // For a scroll event, position carries the scroll amount; several in one frame add up.
        scrollDelta += event.position;
        return true;
    case Kind::TouchDown: {
        if (Finger* existing = FindFinger(event.code)) {
            // The id ended earlier in this frame. Its new touch waits until BeginFrame has removed
            // the old entry, so one id never has two entries.
            if (IsOver(existing->touch.phase)) return holdBack();
            MoveFinger(*existing, event.position, now);
            return true;
        }
        Finger finger;
        finger.active = true;
        finger.changedAt = finger.changedBeforeFrame = now;
        finger.touch.fingerId = event.code;
        finger.touch.position = event.position;
        finger.touch.phase = TouchPhase::Began;
        finger.touch.tapCount = NextTapCount(event.position, now);
        const bool first = _fingers.empty();
        _fingers.push_back(finger);
        // Only a finger landing on an empty list can take over the mouse. If fingers 1 and 2 are
        // down and 1 lifts, 2 does not inherit it.
        if (first && _fingerAsMouse < 0 && !mouseHeld[0]) {
            _fingerAsMouse = event.code;
            mousePosition = event.position;
            PressMouse(0);
        }
        return true;
    }
    case Kind::TouchMove: {
        Finger* finger = FindFinger(event.code);
        if (!finger || IsOver(finger->touch.phase)) return true;
        MoveFinger(*finger, event.position, now);
        if (event.code == _fingerAsMouse) mousePosition = event.position;
        return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
        Finger* finger = FindFinger(event.code);
        if (!finger || IsOver(finger->touch.phase)) return true;
        // A tap that starts and ends within frame 10 is published as Began in frame 10 and Ended
        // in frame 11.
        if (finger->touch.phase == TouchPhase::Began) return holdBack();
        const bool cancel = event.kind == Kind::TouchCancel;
        // Must come before the phase is set, since MoveFinger would overwrite it with Moved. A
        // canceled touch keeps its last position and is not recorded as a tap.
        if (!cancel) MoveFinger(*finger, event.position, now);
        finger->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        if (!cancel) RecordTap(finger->touch, now);
        if (event.code == _fingerAsMouse) {
            if (!cancel) mousePosition = event.position;
            // Done for a cancel too, otherwise button 0 would stay held with no finger behind it.
            ReleaseMouse(0);
            _fingerAsMouse = -1;
        }
        return true;
    }
    }
    return true;
}

void InputSystem::MoveFinger(Finger& finger, Vector2 position, double now) {
    // Adds up over the frame: moves from x 10 to 14 and on to 20 give 4 + 6 = 10. A finger that
    // began this frame keeps its Began phase.
    finger.touch.deltaPosition += position - finger.touch.position;
    finger.touch.position = position;
    if (finger.touch.phase != TouchPhase::Began) finger.touch.phase = TouchPhase::Moved;
    finger.touch.deltaTime = static_cast<float>(now - finger.changedBeforeFrame);
    finger.changedAt = now;
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& finger : _fingers)
        if (finger.touch.fingerId == id) return &finger;
    return nullptr;
}

int InputSystem::NextTapCount(Vector2 position, double now) const {
    // After a tap with count 1 released at 2.0, a touch at 2.4 and 30 pixels away gets 2, while
    // one at 2.6 starts again at 1.
    const bool series = now - _lastTapTime <= kMultiTapSeconds &&
                        Vector2::Distance(position, _lastTapPosition) <= kMultiTapPixels;
    return series ? _lastTapCount + 1 : 1;
}

void InputSystem::RecordTap(const Touch& touch, double now) {
    _lastTapTime = now;
    _lastTapPosition = touch.position;
    _lastTapCount = touch.tapCount;
}

void InputSystem::PressMouse(int button) {
    const auto index = static_cast<std::size_t>(button);
    if (mouseHeld[index]) return;
    mouseHeld[index] = mouseDown[index] = true;
}

bool InputSystem::ReleaseMouse(int button) {
    const auto index = static_cast<std::size_t>(button);
    if (!mouseHeld[index]) return false;
    mouseHeld[index] = false;
    mouseUp[index] = true;
    return true;
}

void InputSystem::UpdateMouseTouch(double now) {
    Finger& finger = _mouseFinger;
    // Real fingers win. Without the test of _fingerAsMouse, a finger's own mouse press could come
    // back as a second touch.
    const bool standIn = mouseAsTouch && _fingers.empty() && _fingerAsMouse < 0;
    if (!standIn) {
        if (finger.active && !IsOver(finger.touch.phase)) finger.touch.phase = TouchPhase::Canceled;
        return;
    }
    if (finger.active) {
        const Vector2 moved = mousePosition - _previousMousePosition;
        finger.touch.deltaPosition = moved;
        // Computed before changedAt moves to now below, or a moving touch would report 0.
        finger.touch.deltaTime = static_cast<float>(now - finger.changedAt);
        finger.touch.position = mousePosition;
        if (!mouseHeld[0]) {
            finger.touch.phase = TouchPhase::Ended;
            RecordTap(finger.touch, now);
        } else if (moved != Vector2::Zero()) {
            finger.touch.phase = TouchPhase::Moved;
            finger.changedAt = now;
        } else {
            finger.touch.phase = TouchPhase::Stationary;
        }
        return;
    }
    if (!mouseDown[0]) return;
    finger.active = true;
    finger.changedAt = now;
    finger.touch = Touch{};
    finger.touch.fingerId = 0;
    finger.touch.position = mousePosition;
    finger.touch.phase = TouchPhase::Began;
    finger.touch.tapCount = NextTapCount(mousePosition, now);
}

void InputSystem::PublishTouches() {
    touches.clear();
    for (const Finger& finger : _fingers) touches.push_back(finger.touch);
    if (_mouseFinger.active) touches.push_back(_mouseFinger.touch);
}

} // namespace Engine::internal
