/*
 * Plays a path of local moves and turns as two tween sequences running side by side, with a
 * routine waiting for them. Play starts the routine on the target actor and keeps its handle,
 * which IsPlaying reads; the routine clears that handle at its end.
 */
#include "abilities/character_abilities/local_tween_ability_effect.h"

#include "actors/actor.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

#include <cmath>
#include <memory>

namespace Veltra {

namespace {

// Each angle in 0..360 degrees.
Engine::Vector3 Normalised(Engine::Vector3 degrees) {
    auto wrap = [](float angle) {
        // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below, while 450
        // becomes 90.
        const float wrapped = std::fmod(angle, 360.0f);
        return wrapped < 0 ? wrapped + 360.0f : wrapped;
    };
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

} // namespace

void LocalTweenAbilityEffect::Play(BaseActionAbility* /*ability*/, Actor* target, Actor* /*owner*/) {
    if (!target) return;
    _tweenRoutine = Engine::StartRoutine(target, TweenThroughPoints(this));
}

Engine::Routine LocalTweenAbilityEffect::TweenThroughPoints(Engine::Weak<LocalTweenAbilityEffect> self) {
    Engine::Weak<Engine::Transform> moved = self->_tweenTarget;
    const std::vector<Engine::Weak<Engine::Transform>> points = self->_tweenPoints;
    // Without a rest pose there is nowhere to go nor to come back to.
    if (!moved || points.empty()) co_return;
    // Point 0 is not travelled to, so four points over 1.5 seconds make three steps of 0.5 each. A
    // lone point has no steps and must not divide by zero.
    const float step = points.size() > 1 ? self->_tweenTime / static_cast<float>(points.size() - 1) : 0.0f;
    Engine::Sequence positions = Engine::Sequence::Create();
    Engine::Sequence rotations = Engine::Sequence::Create();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Engine::Transform* point = points[i].Get();
        if (!point) continue;
        // Both sequences get the same points and step lengths, which keeps each turn in time with
        // its move.
        positions.Append(Engine::Tween::MoveLocal(moved.Get(), point->LocalPosition(), step));
        rotations.Append(Engine::Tween::RotateLocal(moved.Get(), Normalised(point->LocalEulerAngles()), step));
    }
    auto done = std::make_shared<bool>(false);
    const Engine::Weak<Engine::Transform> rest = points.front();
    const bool reset = self->_resetToStart;
    positions.AppendCallback([moved, rest, reset, done] {
        if (reset && moved && rest) moved->SetLocalPositionAndRotation(rest->LocalPosition(), rest->LocalRotation());
        *done = true;
    });
    // A sequence that ended without its callback (its target went) ends the wait too.
    while (!*done && positions.IsActive()) co_await Engine::NextFrame();
    if (self) self->_tweenRoutine = {};
}

} // namespace Veltra
