#pragma once

// Sets this object's 3D rigid body's centre of mass from a marker at its first frame, and logs
// the wanted and the resulting centres.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class Transform;
}

namespace Veltra {

class SetCenterOfMass : public Engine::Component {
public:
    // Set in the editor: where the centre of mass should be.
    Engine::Weak<Engine::Transform> m_MassTransform;

    // The marker in this object's frame of position and rotation, without scale; zero without a marker.
    Engine::Vector3 CenterOfMass() const;

protected:
    // Without a rigid body the wanted centre is logged with an error and nothing is set.
    void OnStart() override;
};

} // namespace Veltra
