#pragma once

#include "actors/presentation/movement_animator.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

// Shows the next of its sprites each time the wheels have turned `SpeedPerFrame` further,
// always forward, whichever way the vehicle drives.
class SpriteSwappingMovementAnimator : public MovementAnimator {
public:
    // Empty: the sprite renderer on this object.
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    std::vector<Engine::Weak<Engine::Sprite>> Sprites;
    // Wheel speed times seconds per sprite.
    float SpeedPerFrame = 0.5f;

    std::int32_t currentSpriteIndex() const { return _currentSpriteIndex; }

    void UpdateFromCurrentSpeed(float currentSpeed) override;

private:
    std::int32_t _currentSpriteIndex = 0;
    float currentIndexSpeedTime = 0;
};

} // namespace Veltra
