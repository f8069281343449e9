/*
 * Splits tread animation in two: a nonzero speed report refills a short countdown, and the
 * per-frame update spends that countdown while stepping through the frames.
 */
#include "actors/presentation/track_tread_movement_animator.h"

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace Veltra {

void TrackTreadMovementAnimator::UpdateFromCurrentSpeed(float currentSpeed) {
    if (!std::isfinite(currentSpeed)) return;
    _currentSpeed = std::fabs(currentSpeed);
    if (_currentSpeed > 0) _duration = kRunOn;
}

void TrackTreadMovementAnimator::OnUpdate() {
    if (_duration <= 0) return;
    const float delta = Engine::Time::DeltaTime();
    _duration -= delta;
    timer += delta;
    if (timer <= AnimationSpeed || TreadFrames.empty()) return;
    // Subtracting rather than zeroing keeps the overshoot: at 1 s per frame, a timer of 1.02
    // leaves 0.02 towards the next frame.
    timer -= AnimationSpeed;
    _frameIndex = (_frameIndex + 1) % static_cast<std::int32_t>(TreadFrames.size());
    Engine::SpriteRenderer* renderer = spriteRenderer ? spriteRenderer.Get() : GetComponent<Engine::SpriteRenderer>();
    if (renderer) renderer->SetSprite(TreadFrames[static_cast<std::size_t>(_frameIndex)].Get());
}

} // namespace Veltra
