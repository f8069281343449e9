/*
 * Replays a session by registering with the runtime current at construction and, in each Loads
 * stage, sending the events now due through InputInjector. Without a runtime then, it never
 * registers.
 */
#include "engine/input/input_session_player.h"

#include "engine/core/time.h"
#include "engine/input/input_injector.h"

namespace Engine {

namespace {

void Inject(const InputSessionEvent& event) {
    if (event.kind == InputSessionEvent::Kind::Key) {
        event.down ? InputInjector::KeyDown(event.key) : InputInjector::KeyUp(event.key);
        return;
    }
    switch (event.phase) {
    case TouchPhase::Began: InputInjector::TouchDown(event.fingerId, event.position); break;
    case TouchPhase::Moved: InputInjector::TouchMove(event.fingerId, event.position); break;
    case TouchPhase::Stationary: break; // a finger that does not move is stationary
    case TouchPhase::Ended: InputInjector::TouchUp(event.fingerId, event.position); break;
    case TouchPhase::Canceled: InputInjector::TouchCancel(event.fingerId); break;
    }
}

} // namespace

InputSessionPlayer::InputSessionPlayer(InputSession session)
    : _session(std::move(session)), _runtime(Runtime::TryCurrent()) {
    if (_runtime) _runtime->AddSystem(this);
}

InputSessionPlayer::~InputSessionPlayer() {
    // The remembered runtime may be gone or replaced by now, so the pointer is compared with the
    // current one before it is used.
    if (_runtime && Runtime::TryCurrent() == _runtime) _runtime->RemoveSystem(this);
}

void InputSessionPlayer::RunStage(FrameStage stage) {
    if (stage != FrameStage::Loads) return;
    const std::int64_t frame = Time::FrameCount();
    // _next persists between frames, so an event is sent once. Events of earlier frames not yet
    // sent go out now too, in file order: at frame 12, those for 10 and 11 come first.
    const auto& events = _session.Events();
    while (_next < events.size() && events[_next].frame <= frame) Inject(events[_next++]);
}

} // namespace Engine
