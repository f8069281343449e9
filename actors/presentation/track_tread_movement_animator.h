#pragma once

#include "actors/presentation/movement_animator.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

// Cycles its tread frames at a fixed rate for 0.1 s after each report of a moving vehicle, so
// the treads run while it is driven and stop soon after it halts. The rate does not follow
// the speed.
class TrackTreadMovementAnimator : public MovementAnimator {
public:
    static constexpr float kRunOn = 0.1f; // seconds

    // Empty: the sprite renderer on this object.
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    std::vector<Engine::Weak<Engine::Sprite>> TreadFrames;
    // Seconds per frame.
    float AnimationSpeed = 1;

    std::int32_t frameIndex() const { return _frameIndex; }

    void UpdateFromCurrentSpeed(float currentSpeed) override;

protected:
    void OnUpdate() override;

private:
    float timer = 0;
    std::int32_t _frameIndex = 0;
    float _currentSpeed = 0;
    float _duration = kRunOn;
};

} // namespace Veltra
