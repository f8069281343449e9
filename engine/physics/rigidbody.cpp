/*
 * Keeps a 3D body's centre of mass as a local offset, refuses values that are not finite, and
 * works out the world position from the transform on request.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>

namespace Engine {

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) {
        Debug::LogError(format("[Rigidbody] centre of mass {} refused; it is not a number", local.ToString()));
        return;
    }
    _centerOfMass = local;
}

// The offset is turned before the position is added; without a transform it is returned unchanged.
Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform* transform = GetTransform();
    if (!transform) return _centerOfMass;
    return transform->Position() + transform->Rotation() * _centerOfMass;
}

} // namespace Engine
