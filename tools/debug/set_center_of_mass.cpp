/*
 * Turns the marker's world position into a local centre of mass and gives it to the rigid body on
 * start. The values read back from the body are logged after the assignment, to compare with the
 * wanted ones.
 */
#include "tools/debug/set_center_of_mass.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/rigidbody.h"

namespace Veltra {

namespace {
std::string ThreeDecimals(const Engine::Vector3& v) { return Engine::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }
} // namespace

Engine::Vector3 SetCenterOfMass::CenterOfMass() const {
    const Engine::Transform* marker = m_MassTransform.Get();
    if (!marker) return {};
    const Engine::Transform* own = GetTransform();
    // Unit scale keeps the offset in world lengths: an unrotated object at (1, 0, 0) with scale 2
    // and a marker at (3, 0, 0) gives (2, 0, 0), where its full matrix would give (1, 0, 0).
    const Engine::Matrix4x4 frame = Engine::Matrix4x4::TRS(own->Position(), own->Rotation(), {1, 1, 1});
    return frame.Inverse().MultiplyPoint3x4(marker->Position());
}

void SetCenterOfMass::OnStart() {
    const std::string& name = GetGameObject()->GetName();
    const Engine::Transform* marker = m_MassTransform.Get();
    const Engine::Vector3 wanted = marker ? marker->Position() : Engine::Vector3();
    Engine::Debug::Log(name + " Desired world center of mass: " + ThreeDecimals(wanted));
    const Engine::Vector3 local = CenterOfMass();
    Engine::Debug::Log("Desired center of mass: " + local.ToString());
    auto* body = GetGameObject()->GetComponent<Engine::Rigidbody>();
    if (!body) {
        Engine::Debug::LogError("[SetCenterOfMass] " + name + " has no rigid body to set the centre of mass of");
        return;
    }
    body->SetCenterOfMass(local);
    Engine::Debug::Log(name + " Actual center of mass: " + ThreeDecimals(body->CenterOfMass()));
    Engine::Debug::Log(name + " World center of mass: " + ThreeDecimals(body->WorldCenterOfMass()));
}

} // namespace Veltra
