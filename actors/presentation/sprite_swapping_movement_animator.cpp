#include "actors/presentation/sprite_swapping_movement_animator.h"

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace Veltra {

void SpriteSwappingMovementAnimator::UpdateFromCurrentSpeed(float currentSpeed) {
    if (!std::isfinite(currentSpeed)) return;
    currentIndexSpeedTime += std::fabs(currentSpeed) * Engine::Time::DeltaTime();
    if (SpeedPerFrame <= 0 || Sprites.size() <= 1) return;
    const auto count = static_cast<std::int32_t>(Sprites.size());
    Engine::SpriteRenderer* renderer = spriteRenderer ? spriteRenderer.Get() : GetComponent<Engine::SpriteRenderer>();
    if (currentIndexSpeedTime < SpeedPerFrame) return;
    // One step per SpeedPerFrame travelled, counted at once: a long way (or a tiny step) costs
    // no more than a short one.
    const double steps = std::floor(static_cast<double>(currentIndexSpeedTime) / SpeedPerFrame);
    currentIndexSpeedTime = static_cast<float>(currentIndexSpeedTime - steps * SpeedPerFrame);
    if (currentIndexSpeedTime < 0) currentIndexSpeedTime = 0;
    _currentSpriteIndex = static_cast<std::int32_t>(std::fmod(_currentSpriteIndex + steps, count));
    if (renderer) renderer->SetSprite(Sprites[static_cast<std::size_t>(_currentSpriteIndex)].Get());
}

} // namespace Veltra
