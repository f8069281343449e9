/*
 * Checks how Rigidbody2D and Transform keep each other up to date, and how bodies react to
 * contacts, constraints, layers and changes in their hierarchy. Each test builds bodies above a
 * fixed floor, advances the Runtime in fixed steps, and then compares body and transform. Results
 * of a step are written to the transform, while a transform moved by the test is taken over by the
 * body at the next step or at SyncTransforms.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/physics/physics_2d.h"
#include "tests/engine/physics/physics_test_world.h"

#include <cmath>
#include <vector>

using namespace physics_test;

namespace {

class Rigidbody2DTest : public PhysicsTest {
protected:
    // The floor has no body, so it stays put. Its top is at y 0, which makes 0.5 the resting
    // height of a unit box.
    void SetUp() override { Box("floor", {0, -0.5f}, {20, 1}); }
};

TEST_F(Rigidbody2DTest, DynamicBodyFallsAndWritesBackKeepingDepthAndScale) {
    auto* crate = Box("crate", {0, 5});
    crate->GetTransform()->SetPosition({0, 5, 3});
    crate->GetTransform()->SetLocalScale({1, 1, 4});
    auto* body = Body(crate, RigidbodyType2D::Dynamic);
    runtime.Step(kStep);
    EXPECT_LT(crate->GetTransform()->Position().y, 5.0f);
    // The write-back must not count as a change to the transform, although it has just moved it.
    EXPECT_FALSE(crate->GetTransform()->HasChanged());

    runtime.StepSeconds(3.0, kStep);
    const Vector3 rest = crate->GetTransform()->Position();
    EXPECT_NEAR(rest.y, 0.5f, 0.03f); // on the floor's top at 0
    EXPECT_EQ(rest.z, 3.0f);
    EXPECT_EQ(crate->GetTransform()->LocalScale(), Vector3(1, 1, 4));
    EXPECT_NEAR(body->Position().y, rest.y, 1e-5f);
}

TEST_F(Rigidbody2DTest, SleepingBodiesWokenThroughContactsWriteBack) {
    // A stack left asleep, then knocked by a crate that slides into its bottom.
    auto* bottom = Body(Box("bottom", {0, 0.5f}), RigidbodyType2D::Dynamic);
    auto* top = Body(Box("top", {0, 1.5f}), RigidbodyType2D::Dynamic);
    runtime.StepSeconds(3.0, kStep);
    // The test means something only if both are asleep here, since it is about bodies that the
    // step itself wakes.
    ASSERT_TRUE(bottom->IsSleeping() && top->IsSleeping());
    const Vector2 rested = bottom->Position();
    // The knock starts with a gap of 3 units to the bottom crate. At speed 12 it gets there well
    // within the 30 frames, or 0.6 seconds.
    auto* knock = Body(Box("knock", {-4, 0.5f}), RigidbodyType2D::Dynamic);
    knock->SetVelocity({12, 0});
    runtime.StepFrames(30, kStep);
    EXPECT_GT(bottom->Position().x, rested.x + 0.01f);
    for (const Rigidbody2D* body : {bottom, top, knock})
        EXPECT_TRUE(Vector2::Approximately(body->GetTransform()->Position().Xy(), body->Position(), 1e-5f))
            << body->GetGameObject()->GetName();
}

TEST_F(Rigidbody2DTest, TransformsShowTheBodiesPosesBelowATurningBodyAndOnceAsleep) {
    // Degrees the object's x axis makes about z, against the body's own angle.
    const auto turnOff = [](const Rigidbody2D* body) {
        const Vector3 right = body->GetTransform()->Right();
        const float shown = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
        // Brings the difference into -180 to 180, so that angles a full turn apart, such as 359
        // and -1, count as equal.
        return std::remainder(shown - body->Rotation(), 360.0f);
    };
    auto* cart = Body(Box("cart", {0, 5}), RigidbodyType2D::Dynamic, 0.0f);
    auto* flag = Box("flag", {3, 5}, {0.5f, 0.5f});
    // The flag has a body of its own, yet its transform hangs below the turning cart. Writing the
    // two poses back must allow for the parent's new pose, or the cart's turn would be added to
    // the flag's.
    flag->GetTransform()->SetParent(cart->GetTransform());
    auto* flagBody = Body(flag, RigidbodyType2D::Dynamic, 0.0f);
    cart->SetAngularVelocity(90.0f);
    flagBody->SetAngularVelocity(-45.0f);
    flagBody->SetVelocity({1, 0});
    runtime.StepFrames(10, kStep);
    for (const Rigidbody2D* body : {cart, flagBody}) {
        EXPECT_NEAR(turnOff(body), 0.0f, 1e-3f) << body->GetGameObject()->GetName();
        EXPECT_TRUE(Vector2::Approximately(body->GetTransform()->Position().Xy(), body->Position(), 1e-4f));
    }

    auto* crate = Body(Box("crate", {6, 3}), RigidbodyType2D::Dynamic);
    runtime.StepSeconds(4.0, kStep);
    ASSERT_TRUE(crate->IsSleeping());
    // Compared exactly, with no tolerance: once the body sleeps, no later step would correct a
    // leftover difference.
    EXPECT_EQ(crate->GetTransform()->Position().Xy(), crate->Position());
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBody) {
    // Without gravity the body stays where it is put, so the pose after the step can be compared
    // closely.
    auto* body = Body(Box("crate", {0, 5}), RigidbodyType2D::Dynamic, 0.0f);
    runtime.Step(kStep);
    body->GetTransform()->SetPosition({4, 2, 0});
    body->GetTransform()->SetEulerAngles({0, 0, 30});
    runtime.Step(kStep);
    EXPECT_TRUE(Vector2::Approximately(body->Position(), {4, 2}, 1e-4f));
    EXPECT_NEAR(body->Rotation(), 30.0f, 1e-3f);
    // Queries see the new place at once when asked to take over transforms.
    body->GetTransform()->SetPosition({-4, 2, 0});
    // The body is still at its old place for queries, as neither a step nor a sync has run since
    // the move.
    EXPECT_EQ(Physics2D::OverlapPoint({-4, 2}), nullptr);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({-4, 2}), body->GetComponent<Collider2D>());
}

TEST_F(Rigidbody2DTest, KinematicBodyIsPushedByNothing) {
    auto* platform = Body(Box("platform", {0, 2}, {2, 0.5f}), RigidbodyType2D::Kinematic);
    auto* falling = Body(Box("falling", {0, 5}), RigidbodyType2D::Dynamic);
    falling->SetMass(50.0f);
    runtime.StepSeconds(2.0, kStep);
    EXPECT_TRUE(Vector2::Approximately(platform->Position(), {0, 2}, 1e-6f));
    // The platform's top is at 2.25, and the crate's half height adds 0.5.
    EXPECT_NEAR(falling->Position().y, 2.75f, 0.03f); // resting on the platform

    // Driven, it carries what lies on it.
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.02 add up to 1. Each needs its own step, because the next target is
        // worked out from the position reached.
        platform->MovePosition(platform->Position() + Vector2(0.02f, 0));
        runtime.Step(kStep);
    }
    EXPECT_NEAR(platform->Position().x, 1.0f, 1e-3f);
    // Motion from MovePosition does not remain as a velocity once the step is over.
    EXPECT_EQ(platform->Velocity(), Vector2(0, 0));
    // Friction carries the crate along, and the loose bound leaves room for some slipping.
    EXPECT_GT(falling->Position().x, 0.5f);
}

TEST_F(Rigidbody2DTest, SimulationSwitchedOffFreezesBodies) {
    auto* body = Body(Box("crate", {0, 5}), RigidbodyType2D::Dynamic);
    runtime.Step(kStep);
    const float y = body->Position().y;
    Physics2D::SetSimulationEnabled(false);
    runtime.StepSeconds(1.0, kStep);
    EXPECT_EQ(body->Position().y, y);
    EXPECT_FLOAT_EQ(body->GetTransform()->Position().y, y);
    // The body picks up its fall again from where it was held.
    Physics2D::SetSimulationEnabled(true);
    runtime.Step(kStep);
    EXPECT_LT(body->Position().y, y);

    // One body taken out of the simulation stays, and queries no longer see it.
    body->SetSimulated(false);
    const float held = body->Position().y;
    runtime.StepSeconds(0.5, kStep);
    EXPECT_EQ(body->Position().y, held);
    EXPECT_EQ(Physics2D::OverlapPoint(body->Position()), nullptr);
}

TEST_F(Rigidbody2DTest, ConstraintsAndForces) {
    auto* slider = Body(Box("slider", {0, 3}), RigidbodyType2D::Dynamic, 0.0f);
    slider->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    // The upward half of the impulse must vanish: the frozen axis gains neither position nor
    // velocity.
    slider->AddForce({10, 10}, ForceMode2D::Impulse);
    runtime.StepSeconds(0.5, kStep);
    EXPECT_NEAR(slider->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(slider->Position().x, 5.0f, 0.2f); // 10 units of momentum on 1 kg for half a second
    EXPECT_EQ(slider->Velocity().y, 0.0f);
    EXPECT_EQ(slider->Rotation(), 0.0f);
}

TEST_F(Rigidbody2DTest, CollidersBelongToTheNearestBodyAbove) {
    auto* root = Place("cart", {0, 3});
    auto* wheel = Place("wheel", {0.5f, 2.5f});
    wheel->GetTransform()->SetParent(root->GetTransform());
    auto* wheelCollider = wheel->AddComponent<CircleCollider2D>();
    EXPECT_EQ(wheelCollider->AttachedRigidbody(), nullptr);

    auto* body = root->AddComponent<Rigidbody2D>();
    // Adding a body claims colliders that already exist below it, not just those added later.
    EXPECT_EQ(wheelCollider->AttachedRigidbody(), body);
    EXPECT_EQ(body->AttachedColliderCount(), 1);

    // Its own colliders are left out of the body's casts and overlaps.
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(body->Cast({0, -1}, ContactFilter2D::NoFilter(), hits, 10.0f), 1);
    EXPECT_EQ(hits[0].collider->GetGameObject()->GetName(), "floor");
    // The wheel's centre is at y 2.5 with radius 0.5, so its lowest point is 2 above the floor.
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);
    std::vector<Collider2D*> overlapping;
    EXPECT_EQ(body->OverlapCollider(ContactFilter2D::NoFilter(), overlapping), 0);

    // A child moved within the body reshapes it.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    // This puts the wheel's centre at y 3 - 2.8 = 0.2 and its lowest point at -0.3, inside the
    // floor.
    wheel->GetTransform()->SetLocalPosition({0, -2.8f, 0});
    runtime.Step(kStep);
    body->OverlapCollider(ContactFilter2D::NoFilter(), overlapping);
    ASSERT_EQ(overlapping.size(), 1u);
    EXPECT_EQ(overlapping[0]->GetGameObject()->GetName(), "floor");

    body->SetEnabled(false);
    EXPECT_EQ(wheelCollider->AttachedRigidbody(), nullptr);
    // A collider whose body is disabled loses the body but keeps a shape of its own.
    EXPECT_TRUE(wheelCollider->HasShape());
    body->SetEnabled(true);
    EXPECT_EQ(wheelCollider->AttachedRigidbody(), body);

    // The body goes first when its object is destroyed; its colliders must not outlive it in Box2D.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.2f}, 0.1f), wheelCollider);
    Object::DestroyImmediate(root);
    runtime.Step(kStep);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.2f}, 0.1f), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(Rigidbody2DTest, IgnoredLayersPassThroughEachOther) {
    constexpr int kGhost = 9;
    auto* ghost = Body(Box("ghost", {0, 2}, {1, 1}, kGhost), RigidbodyType2D::Dynamic);
    Physics2D::IgnoreLayerCollision(0, kGhost);
    // Set as (0, kGhost) and read as (kGhost, 0): the order of the two layers does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGhost, 0));
    runtime.StepSeconds(1.0, kStep);
    EXPECT_LT(ghost->Position().y, -1.0f);

    // Changing the object's layer takes effect at the next step.
    ghost->GetTransform()->SetPosition({0, 2, 0});
    // Clears the speed gained while falling through the floor, so the second fall starts from
    // rest.
    ghost->SetVelocity({0, 0});
    ghost->GetGameObject()->SetLayer(0);
    runtime.StepSeconds(1.5, kStep);
    // The rule for layer 9 is still in force. The crate lands because it is now on the floor's
    // layer.
    EXPECT_NEAR(ghost->Position().y, 0.5f, 0.03f);
}

} // namespace
