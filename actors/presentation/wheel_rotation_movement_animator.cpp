/*
 * Forwards each reported speed to a rotator: zero selects its stopped mode, and another value
 * becomes the slow mode's rate, sign included, before that mode is selected.
 */
#include "actors/presentation/wheel_rotation_movement_animator.h"

#include "engine/tween/rotate_around_axis.h"

namespace Veltra {

void WheelRotationMovementAnimator::UpdateFromCurrentSpeed(float currentSpeed) {
    Engine::RotateAroundAxis* rotator = RotatingObject.Get();
    if (!rotator) return;
    if (currentSpeed == 0) {
        rotator->SetSpeed(Engine::RotateAroundAxis::RotationSpeed::Stopped);
        return;
    }
    rotator->SetSlowRotationRate(currentSpeed);
    rotator->SetSpeed(Engine::RotateAroundAxis::RotationSpeed::Slow);
}

} // namespace Veltra
