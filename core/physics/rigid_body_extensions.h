#pragma once

#include "engine/math/vector3.h"

namespace Engine {
class Rigidbody;
}

namespace Veltra::Utilities {

// The centre of mass of a 3D body in the terms a designer places it in.
struct RigidBodyExtensions {
    // The world centre of mass in the local space of the body's transform, scale included.
    static Engine::Vector3 GetLocalCenterOfMass(const Engine::Rigidbody& rigidbody);
    // Puts the centre of mass at a world point; the transform's scale does not apply.
    static void SetCenterOfMassGlobal(Engine::Rigidbody& rigidbody, const Engine::Vector3& worldPosition);
};

} // namespace Veltra::Utilities
