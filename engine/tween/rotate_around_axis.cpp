/*
 * Turns the object by rate times frame time while the mode is not Stopped; a rate that is not
 * finite is refused by the setter, and OnUpdate tests the product again because the fields are
 * public.
 */
#include "engine/tween/rotate_around_axis.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

#include <cmath>

namespace Engine {

void RotateAroundAxis::SetSlowRotationRate(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Debug::LogError("[RotateAroundAxis] refused a rotation rate that is not a number");
        return;
    }
    slowRotationRate = degreesPerSecond;
}

void RotateAroundAxis::OnUpdate() {
    if (speed == RotationSpeed::Stopped) return;
    const float rate = speed == RotationSpeed::Slow ? slowRotationRate : fastRotationRate;
    const float degrees = rate * Time::DeltaTime();
    if (degrees == 0 || !std::isfinite(degrees)) return;
    Transform* transform = GetTransform();
    // Multiplying on the right turns about the object's own axis: 30 degrees per second over 0.02
    // s adds 0.6 degrees.
    transform->SetLocalRotation(transform->LocalRotation() * Quaternion::AngleAxis(degrees, axis));
}

} // namespace Engine
