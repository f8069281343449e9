/*
 * Listens to a draggable's touch events and turns a quick touch into a drive out and back. The
 * touch start records a deadline, and a touch end before it starts the coroutine, which tweens
 * local x out, waits, then tweens it back. Destruction removes the subscriptions made at creation
 * and stops the running coroutine and tween.
 */
#include "abilities/props/toy_car_ability.h"

#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace Engine;

namespace Veltra::Abilities {

void ToyCarAbility::OnCreate() {
    if (Transform* moved = transformToMove.Get()) originalLocalPosition = moved->LocalPosition();
    Hoistel* draggable = hoistel.Get();
    if (!draggable) {
        Debug::LogError("[ToyCarAbility] " + GetGameObject()->GetName() + " has no Hoistel assigned!");
        return;
    }
    // Kept apart from hoistel so that the tokens are later removed from the object they were added
    // to, even if hoistel is reassigned.
    _listening = draggable;
    const Weak<ToyCarAbility> self(this);
    _touchedToken = draggable->onTouchedEvent.Add([self] {
        if (self) self->TouchStarted();
    });
    _endTouchedToken = draggable->onEndTouchedEvent.Add([self] {
        if (self) self->TouchEnded();
    });
}

void ToyCarAbility::OnDestroy() {
    if (Hoistel* draggable = _listening.Get()) {
        draggable->onTouchedEvent.Remove(_touchedToken);
        draggable->onEndTouchedEvent.Remove(_endTouchedToken);
    }
    _listening = nullptr;
    StopRoutine(travelRoutine);
    travelTween.Kill();
    isAnimating = false;
}

void ToyCarAbility::TouchStarted() {
    const Hoistel* draggable = hoistel.Get();
    const Studio::Brackwell::Hoistel::Data::HoistelConfig* config = draggable ? draggable->Config() : nullptr;
    // With a debounce of 0.2 and a touch at 10, a release at 10.1 drives and one at 10.3 does not.
    // Without a configuration the deadline is the touch time itself, so no release counts.
    triggerWindow = Time::TimeSinceStart() + (config ? config->DebounceTime() : 0);
}

void ToyCarAbility::TouchEnded() {
    if (Time::TimeSinceStart() >= triggerWindow || travelRoutine.IsRunning()) return;
    if (!transformToMove || !GetGameObject()->ActiveInHierarchy()) return;
    travelRoutine = StartRoutine(this, Drive(this));
}

Routine ToyCarAbility::Drive(Weak<ToyCarAbility> self) {
    self->isAnimating = true;
    self->travelTween = Tween::MoveLocalX(self->transformToMove.Get(), self->travelDistance, self->travelTime);
    co_await WaitSeconds(self->travelTime);
    if (!self) co_return;
    if (Transform* moved = self->transformToMove.Get())
        self->travelTween = Tween::MoveLocalX(moved, self->originalLocalPosition.x, self->travelTime);
    co_await WaitSeconds(self->travelTime);
    if (!self) co_return;
    self->travelRoutine = {};
    self->isAnimating = false;
}

} // namespace Veltra::Abilities
