/*
 * Compares the shown sprite with the last one seen each frame and, when they differ, starts a
 * routine that waits and then chains two scale tweens, the second started by the first one's
 * completion.
 */
#include "ui/effects/image_pulse_on_sprite_change.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace Veltra::UI {

void ImagePulseOnSpriteChange::OnStart() {
    if (!image) image = GetGameObject()->GetComponent<Engine::SpriteRenderer>();
    // The sprite shown at the start counts as seen, so it causes no pulse.
    if (Engine::SpriteRenderer* renderer = image.Get()) lastSprite = renderer->GetSprite();
}

void ImagePulseOnSpriteChange::OnUpdate() {
    Engine::SpriteRenderer* renderer = image.Get();
    if (!renderer || renderer->GetSprite() == lastSprite.Get()) return;
    lastSprite = renderer->GetSprite();
    Engine::StartRoutine(this, Pulse(this));
}

Engine::Routine ImagePulseOnSpriteChange::Pulse(Engine::Weak<ImagePulseOnSpriteChange> self) {
    co_await Engine::WaitSeconds(0.1);
    if (!self) co_return;
    Engine::Transform* transform = self->GetTransform();
    const Engine::Vector3 base = transform->LocalScale();
    const float half = self->pulseDuration * 0.5f;
    // The callback runs after this routine has ended and holds the transform weakly, since the
    // element may be destroyed while it grows.
    Engine::Weak<Engine::Transform> pulsing(transform);
    Engine::Tween::Scale(transform, base * self->pulseScale, half)
        .SetEase(Engine::Ease::InOutSine)
        .OnComplete([pulsing, base, half] {
            if (pulsing) Engine::Tween::Scale(pulsing.Get(), base, half).SetEase(Engine::Ease::InOutSine);
        });
}

} // namespace Veltra::UI
