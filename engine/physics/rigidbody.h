#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {

// A 3D body as far as the game uses one: its centre of mass. There is no 3D simulation.
class Rigidbody final : public Component {
public:
    // In the body's own space: from its position, turned with it, not scaled.
    Vector3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const Vector3& local);
    Vector3 WorldCenterOfMass() const;

private:
    Vector3 _centerOfMass;
};

} // namespace Engine
