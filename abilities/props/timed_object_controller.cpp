/*
 * Enabling starts a coroutine that alternates random waits with switching the target on and off;
 * disabling stops it and leaves the target off.
 */
#include "abilities/props/timed_object_controller.h"

#include "engine/assets/random.h"
#include "engine/core/game_object.h"

namespace Veltra::Abilities {

void TimedObjectController::OnEnable() {
    _blink = Engine::StartRoutine(this, Blink(this));
    _started = true;
    SetTargetActive(false);
}

void TimedObjectController::OnDisable() {
    // A disable that comes before the first enable leaves the target as it was.
    if (!_started) return;
    Engine::StopRoutine(_blink);
    SetTargetActive(false);
}

void TimedObjectController::SetTargetActive(bool active) {
    if (targetObject) targetObject->SetActive(active);
}

Engine::Routine TimedObjectController::Blink(Engine::Weak<TimedObjectController> self) {
    while (self) {
        co_await Engine::WaitSeconds(Engine::Random::Range(self->xMin, self->xMax));
        // The component can be destroyed during a wait, so the weak self is tested again before it
        // is used.
        if (!self) co_return;
        self->SetTargetActive(true);
        co_await Engine::WaitSeconds(Engine::Random::Range(self->yMin, self->yMax));
        if (!self) co_return;
        self->SetTargetActive(false);
    }
}

} // namespace Veltra::Abilities
