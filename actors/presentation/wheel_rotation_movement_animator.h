#pragma once

#include "actors/presentation/movement_animator.h"

namespace Engine {
class RotateAroundAxis;
}

namespace Veltra {

// Spins a wheel at the vehicle's wheel speed, in degrees per second with its sign (a vehicle
// facing right reports a negative speed, which turns the wheel clockwise), and stops it at 0.
class WheelRotationMovementAnimator : public MovementAnimator {
public:
    Engine::Weak<Engine::RotateAroundAxis> RotatingObject;

    void UpdateFromCurrentSpeed(float currentSpeed) override;
};

} // namespace Veltra
