/*
 * Runs a position tween and a routine that waits for it on the target actor, with the handle
 * telling whether a shake is in progress.
 */
#include "abilities/character_abilities/shake_ability_effect.h"

#include "actors/actor.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

#include <memory>

namespace Veltra {

void ShakeAbilityEffect::Play(BaseActionAbility* /*ability*/, Actor* target, Actor* /*owner*/) {
    if (!target) return;
    _shakeRoutine = Engine::StartRoutine(target, Shake(this));
}

Engine::Routine ShakeAbilityEffect::Shake(Engine::Weak<ShakeAbilityEffect> self) {
    const Engine::Weak<Engine::Transform> shaken = self->_shakeTarget;
    if (!shaken) co_return;
    // Start and reset are copied before the tween moves anything, so the callback does not need
    // the effect to be alive.
    const Engine::Vector3 start = shaken->LocalPosition();
    const bool reset = self->_resetToStart;
    // Shared with the callback, which may run after this routine's own locals are gone.
    auto done = std::make_shared<bool>(false);
    const Engine::Tween shake =
        Engine::Tween::ShakePosition(shaken.Get(), self->_shakeTime, ShakeStrength).OnComplete([shaken, start, reset, done] {
            if (reset && shaken) shaken->SetLocalPosition(start);
            *done = true;
        });
    while (!*done && shake.IsActive()) co_await Engine::NextFrame();
    if (self) self->_shakeRoutine = {};
}

} // namespace Veltra
