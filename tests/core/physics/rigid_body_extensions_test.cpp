/*
 * Checks that a centre of mass set in world space reads back correctly, in world and in local
 * space, on a body that is moved, turned and scaled.
 */
#include "core/physics/rigid_body_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Utilities::RigidBodyExtensions;

TEST(RigidBodyExtensionsTest, WorldCentreOfMassRoundTripsAndScaleOnlyAppliesToTheLocalReading) {
    Runtime runtime;
    GameObject* cart = GameObject::Create("cart");
    cart->GetTransform()->SetPosition({10, 0, 0});
    cart->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    cart->GetTransform()->SetLocalScale({2, 2, 2});
    auto* body = cart->AddComponent<Rigidbody>();

    // Seen from the cart the point lies 3 up, and undoing the 90 degree turn makes that x = 3.
    RigidBodyExtensions::SetCenterOfMassGlobal(*body, {10, 3, 0});
    EXPECT_TRUE(Vector3::Approximately(body->CenterOfMass(), {3, 0, 0}, 1e-5f)) << body->CenterOfMass().ToString();
    EXPECT_TRUE(Vector3::Approximately(body->WorldCenterOfMass(), {10, 3, 0}, 1e-5f));
    // This reading also divides by the scale: 3 / 2 = 1.5.
    const Vector3 local = RigidBodyExtensions::GetLocalCenterOfMass(*body);
    EXPECT_TRUE(Vector3::Approximately(local, {1.5f, 0, 0}, 1e-5f)) << local.ToString();
}

} // namespace
