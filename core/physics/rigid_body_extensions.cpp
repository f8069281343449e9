/*
 * Converts a body's centre of mass between world space and the body's own space.
 */
#include "core/physics/rigid_body_extensions.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Veltra::Utilities {

Engine::Vector3 RigidBodyExtensions::GetLocalCenterOfMass(const Engine::Rigidbody& rigidbody) {
    return rigidbody.GetTransform()->InverseTransformPoint(rigidbody.WorldCenterOfMass());
}

void RigidBodyExtensions::SetCenterOfMassGlobal(Engine::Rigidbody& rigidbody, const Engine::Vector3& worldPosition) {
    const Engine::Transform* transform = rigidbody.GetTransform();
    // Built with scale one in place of the transform's own. For an unrotated body at the origin
    // with scale 2, world point (2, 0, 0) is stored as (2, 0, 0), where InverseTransformPoint
    // would give (1, 0, 0).
    const Engine::Matrix4x4 unscaled =
        Engine::Matrix4x4::TRS(transform->Position(), transform->Rotation(), Engine::Vector3::One());
    rigidbody.SetCenterOfMass(unscaled.Inverse().MultiplyPoint3x4(worldPosition));
}

} // namespace Veltra::Utilities
