#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {

// Spins its object around an axis of its own (local) space every frame, at a slow or a fast
// rate, or not at all. Wheels and running parts are driven by setting the mode and the slow rate.
class RotateAroundAxis : public Component {
public:
    enum class RotationSpeed { Stopped, Slow, Fast };

    // Local axis; the z axis turns a 2D picture.
    Vector3 axis{0, 0, 1};
    RotationSpeed speed = RotationSpeed::Stopped;
    // Degrees per second of scaled game time; the sign gives the way round.
    float slowRotationRate = 30;
    float fastRotationRate = 180;

    void SetSpeed(RotationSpeed mode) { speed = mode; }
    void SetSlowRotationRate(float degreesPerSecond);

protected:
    void OnUpdate() override;
};

} // namespace Engine
