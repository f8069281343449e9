/*
 * Records the actor's position when a fall starts and, when it ends, tweens the object up by a
 * share of the height fallen and back to where it landed.
 */
#include "actors/presentation/bounce_effect.h"

#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Veltra {

void BounceEffect::OnCreate() {
    if (!actor) actor = GetComponent<Base2DActor>();
    Base2DActor* own = actor.Get();
    if (!own) {
        Engine::Debug::LogError("[BounceEffect] " + GetGameObject()->GetName() + " does not have an actor!");
        return;
    }
    // The callbacks hold a plain this, so OnDestroy has to remove them.
    _startedToken = own->onStartedFalling.Add([this] { OnFallStarted(); });
    _finishedToken = own->onFinishedFalling.Add([this] { OnFallFinished(); });
}

void BounceEffect::OnDestroy() {
    if (Base2DActor* own = actor.Get()) {
        own->onStartedFalling.Remove(_startedToken);
        own->onFinishedFalling.Remove(_finishedToken);
    }
    _bounce.Kill();
}

void BounceEffect::OnFallStarted() { startFallPos = GetTransform()->Position(); }

void BounceEffect::OnFallFinished() {
    Engine::Transform* transform = GetTransform();
    endFallPos = transform->Position();
    if (bounceDivider == 0) return;
    // With the defaults, a fall from y = 5 to y = 1 gives 2, so the object rises to 3 and returns
    // to 1; a fall of 1.5 gives 0.75 and no bounce.
    const float bounce = (startFallPos.y - endFallPos.y) / bounceDivider;
    if (bounce < minBounceHeight) return;
    // Two running sequences would both drive the same y.
    _bounce.Kill();
    _bounce = Engine::Sequence::Create()
                  .Append(Engine::Tween::MoveY(transform, transform->Position().y + bounce, bounceTime)
                              .SetEase(Engine::Ease::OutBack))
                  .Append(Engine::Tween::MoveY(transform, endFallPos.y, bounceTime).SetEase(Engine::Ease::OutBounce));
}

} // namespace Veltra
