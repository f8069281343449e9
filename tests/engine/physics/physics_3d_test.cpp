/*
 * Checks 3D overlap and ray queries, the bounds of scaled and turned colliders, and a body's
 * centre of mass. Physics3DTest places a sphere, a box and a trigger capsule 3 units apart along
 * x, and its tests read results through the shared vector found. No test here runs a step: the
 * queries and Bounds must reflect transforms and settings as they are when asked.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Sets up the object's place and layer before the collider is added, and works for collider types
// that have SetIsTrigger. The object is owned by the engine, so callers may drop the returned
// pointer and find the object by name later.
template <typename T> T* Make(const char* name, Vector3 position, int layer = 0, bool trigger = false) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    T* collider = object->AddComponent<T>();
    collider->SetIsTrigger(trigger);
    return collider;
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c->GetGameObject()->GetName());
    return names;
}

using Strings = std::vector<std::string>;

// With default sizes the shapes take x -0.5 to 0.5, 2.5 to 3.5 and 5.5 to 6.5. The Runtime is a
// member, so it exists before SetUp creates any object.
class Physics3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Make<SphereCollider>("sphere", {0, 0, 0});
        Make<BoxCollider>("box", {3, 0, 0}, 8);
        Make<CapsuleCollider>("capsule", {6, 0, 0}, 0, true); // from y -1 to 1, radius 0.5
    }
    Runtime runtime;
    LogCapture log;
    std::vector<Collider*> found;
};

TEST_F(Physics3DTest, OverlapsHonourLayerMaskAndTriggers) {
    // A radius of 3 about the box reaches x 0 and x 6, the centres of both neighbours.
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 3.0f, found), 3);
    EXPECT_EQ(Names(found), (Strings{"sphere", "box", "capsule"}));
    Physics::OverlapSphere({3, 0, 0}, 3.0f, found, 1 << 8);
    EXPECT_EQ(Names(found), (Strings{"box"}));
    // The argument overrides the global switch in both directions: Ignore leaves triggers out
    // while it is on, and Collide finds them while it is off.
    Physics::OverlapSphere({3, 0, 0}, 3.0f, found, LayerMask::Everything, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(Names(found), (Strings{"sphere", "box"}));
    Physics::SetQueriesHitTriggers(false);
    Physics::OverlapSphere({3, 0, 0}, 3.0f, found);
    EXPECT_EQ(Names(found), (Strings{"sphere", "box"}));
    Physics::OverlapSphere({3, 0, 0}, 3.0f, found, LayerMask::Everything, QueryTriggerInteraction::Collide);
    EXPECT_EQ(Names(found), (Strings{"sphere", "box", "capsule"}));
    // Short of both neighbours' surfaces, which lie 2.5 away.
    Physics::OverlapSphere({3, 0, 0}, 1.9f, found);
    EXPECT_EQ(Names(found), (Strings{"box"}));
}

TEST_F(Physics3DTest, BoxAndCapsuleQueriesMeetEachShape) {
    // A small cube at the capsule's round top.
    Physics::OverlapBox({6, 1.1f, 0}, {0.2f, 0.2f, 0.2f}, found);
    EXPECT_EQ(Names(found), (Strings{"capsule"}));
    Physics::OverlapBox({6, 1.8f, 0}, {0.2f, 0.2f, 0.2f}, found);
    EXPECT_TRUE(found.empty());
    // Turned 45 degrees, a box's corner reaches further.
    Physics::OverlapBox({4.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, found, Quaternion::Euler(0, 0, 45));
    EXPECT_EQ(Names(found), (Strings{"box"}));
    Physics::OverlapBox({4.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, found);
    EXPECT_TRUE(found.empty());

    // The swept capsule's underside is at 1.5 - 0.6 = 0.9, above the sphere and box tops at 0.5
    // but below the capsule's top at 1. The second one goes down to 0.45 and meets all three.
    Physics::OverlapCapsule({0, 1.5f, 0}, {6, 1.5f, 0}, 0.6f, found);
    EXPECT_EQ(Names(found), (Strings{"capsule"}));
    Physics::OverlapCapsule({0, 1.2f, 0}, {6, 1.2f, 0}, 0.75f, found);
    EXPECT_EQ(Names(found), (Strings{"sphere", "box", "capsule"}));
}

TEST_F(Physics3DTest, RaysHitEachShapeFromOutsideOnly) {
    struct Case {
        const char* target;
        Ray ray;
        float distance;
        Vector3 normal;
    };
    // Each distance is from the ray's start to the surface: the capsule's side is 4 - 0.5 = 3.5
    // away, and its round top 5 - 1 = 4.
    const Case cases[] = {
        {"sphere", Ray({-5, 0, 0}, {1, 0, 0}), 4.5f, {-1, 0, 0}},
        {"box", Ray({3, 5, 0}, {0, -1, 0}), 4.5f, {0, 1, 0}},
        {"capsule", Ray({6, 0, -4}, {0, 0, 1}), 3.5f, {0, 0, -1}},
        {"capsule", Ray({6, 5, 0}, {0, -1, 0}), 4.0f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Collider* target = GameObject::Find(c.target)->GetComponent<Collider>();
        RaycastHit hit;
        ASSERT_TRUE(target->Raycast(c.ray, hit, 100.0f)) << c.target;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.target;
        EXPECT_TRUE(Vector3::Approximately(hit.normal, c.normal, 1e-4f)) << c.target << hit.normal.ToString();
        EXPECT_FALSE(target->Raycast(c.ray, hit, c.distance - 0.1f)) << c.target;
        // The ray starts at the centre of the bounds, inside the shape, and must not report the
        // far side as it leaves.
        EXPECT_FALSE(target->Raycast(Ray(target->Bounds().center, c.ray.direction), hit, 100.0f)) << c.target;
    }

    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {-1, 0, 0}), nearest));
    EXPECT_EQ(nearest.collider->GetGameObject()->GetName(), "capsule");
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {-1, 0, 0}), nearest, 100.0f, LayerMask::Everything,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(nearest.collider->GetGameObject()->GetName(), "box");
    // With the trigger passed over, the first surface is the box's right face at x 3.5, which is
    // 6.5 from the start.
    EXPECT_NEAR(nearest.distance, 6.5f, 1e-4f);
}

TEST_F(Physics3DTest, ShapesFollowTheirObjectsAndBadValuesAreRefused) {
    auto* box = GameObject::Find("box")->GetComponent<BoxCollider>();
    box->SetSize({2, 1, 1});
    box->SetCenter({0, 1, 0});
    box->GetTransform()->SetLocalScale({1, 2, 1});
    box->GetTransform()->SetEulerAngles({0, 0, 90});
    // Scaling makes the size (2, 2, 1) and the centre offset (0, 2, 0). The quarter turn sends
    // that offset to (-2, 0, 0), so the centre moves from x 3 to x 1.
    const Bounds bounds = box->Bounds();
    EXPECT_TRUE(Vector3::Approximately(bounds.center, {1, 0, 0}, 1e-4f)) << bounds.center.ToString();
    EXPECT_TRUE(Vector3::Approximately(bounds.Size(), {2, 2, 1}, 1e-4f)) << bounds.Size().ToString();

    auto* sphere = GameObject::Find("sphere")->GetComponent<SphereCollider>();
    sphere->SetRadius(0.0f);
    sphere->SetCenter({std::nanf(""), 0, 0});
    EXPECT_EQ(sphere->Radius(), 0.5f);
    EXPECT_EQ(log.Count("[SphereCollider]"), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1.0f, found), 0);
    EXPECT_EQ(log.Count("[Physics]"), 1);

    // The query reaches x -0.4 and the sphere begins at -0.5, so it is found only if the refused
    // radius and centre left it unchanged.
    Physics::OverlapSphere({-1, 0, 0}, 0.6f, found);
    EXPECT_EQ(Names(found), (Strings{"sphere"}));
    sphere->SetEnabled(false);
    Physics::OverlapSphere({-1, 0, 0}, 0.6f, found);
    EXPECT_TRUE(found.empty());
}

TEST(Rigidbody3DTest, CenterOfMassTurnsWithTheBodyButIgnoresScale) {
    Runtime runtime;
    GameObject* object = GameObject::Create("cart");
    object->GetTransform()->SetPosition({1, 2, 3});
    object->GetTransform()->SetEulerAngles({0, 0, 90});
    object->GetTransform()->SetLocalScale({5, 5, 5});
    auto* body = object->AddComponent<Rigidbody>();
    body->SetCenterOfMass({1, 0, 0});
    EXPECT_EQ(body->CenterOfMass(), Vector3(1, 0, 0));
    // The local (1, 0, 0) turns to (0, 1, 0) and is added to the position. If the scale of 5
    // counted, y would be 7 and not 3.
    EXPECT_TRUE(Vector3::Approximately(body->WorldCenterOfMass(), {1, 3, 3}, 1e-5f));
}

} // namespace
