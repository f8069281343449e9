#include "actors/base_2d_actor.h"

#include "engine/core/log.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;

class FallingTest : public Actor2DWorld {};

// Seconds from the start of a fall to its landing: free fall over the height at the settings'
// gravity, which must be above 0 (else the default of 200 is used, with an error).
TEST_F(FallingTest, AFallLastsAsLongAsAFreeFallOverItsHeight) {
    struct Case {
        float gravity, height, seconds;
        bool refused;
    };
    for (const Case c : {Case{200, 1, 0.1f, false}, Case{200, 4, 0.2f, false}, Case{200, 0, 0, false},
                         Case{0, 1, 0.1f, true}, Case{-50, 4, 0.2f, true}}) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity << ", height " << c.height);
        settings->fallingGravity = c.gravity;
        Ground(-10, 10, -3);
        auto* apple = Actor("apple", {0, -3 + c.height, 0});
        int landings = 0;
        apple->onFinishedFalling.Add([&landings] { ++landings; });
        runtime.StepFrames(2);
        log.Clear();

        ASSERT_TRUE(apple->TryStartFall(false));
        const double start = Time::TimeSinceStart();
        while (landings == 0 && Time::TimeSinceStart() - start < 1) runtime.Step();

        EXPECT_EQ(landings, 1);
        // Tweens advance once per frame: the landing is the first frame at or past the time.
        EXPECT_NEAR(Time::TimeSinceStart() - start, c.seconds, 1.0 / 60 + 1e-4);
        EXPECT_NEAR(At(apple).y, -3, 1e-4f);
        EXPECT_EQ(log.Contains("falling gravity", LogLevel::Error), c.refused);
        Object::DestroyImmediate(apple->GetGameObject());
    }
}

// A release over open ground asks for a fall twice (its own step and the reset it raises); one
// fall runs, and it lands once. A grab while it falls stops it: nothing moves the actor while
// the finger holds it, and no landing follows.
TEST_F(FallingTest, OneFallAtATimeAndAGrabStopsIt) {
    settings->fallingGravity = 20; // slow enough to catch the apple in the air
    Ground(-10, 10, -3);
    auto* apple = Actor("apple", {-5, -3, 0});
    int starts = 0, landings = 0;
    apple->onStartedFalling.Add([&starts] { ++starts; });
    apple->onFinishedFalling.Add([&landings] { ++landings; });
    runtime.StepFrames(2);

    Carry(apple, 0, 4);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(apple->IsFallRunning());
    runtime.StepSeconds(0.3);
    const float caughtAt = At(apple).y;
    EXPECT_GT(caughtAt, -2);

    Grab(apple);
    EXPECT_FALSE(apple->IsFallRunning());
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).y, caughtAt, 0.01f);
    EXPECT_EQ(landings, 0);

    Release(apple);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(At(apple).y, -3, 1e-4f);
}

// A new movement stops the one before, whose promise is rejected; a cancelled one too, so
// nothing waits for either for ever.
TEST_F(FallingTest, AMovementStopsTheOneBefore) {
    auto* apple = Actor("apple", {0, 0, 0});
    runtime.StepFrames(2);

    Promise<void> first = apple->TweenToPosition({3, 0}, 10.0f);
    Promise<void> second = apple->TweenToPosition({-3, 0}, 10.0f);
    EXPECT_TRUE(first.IsRejected());
    runtime.StepSeconds(1);
    EXPECT_TRUE(second.IsResolved());
    EXPECT_NEAR(At(apple).x, -3, 1e-4f);

    Promise<void> third = apple->TweenToPosition({0, 0}, 10.0f);
    runtime.StepFrames(3);
    apple->CancelAllTweens();
    const float stoppedAt = At(apple).x;
    runtime.StepSeconds(1);
    EXPECT_TRUE(third.IsRejected());
    EXPECT_FLOAT_EQ(At(apple).x, stoppedAt);
}

// With nothing below and nowhere it came from, an actor goes to the nearest ground there is:
// the nearest of the ground layers' colliders, not whichever one a search of unlimited reach
// reports first.
TEST_F(FallingTest, WithNoPlaceToGoBackToTheActorSlidesToTheNearestGround) {
    Ground(-6, -2, -3);
    GameObject* nearer = Ground(2, 6, -1);
    auto* apple = Actor("apple", {0.5f, 5, 0});
    Base2DActor::Reparent(apple->GetTransform(), nullptr); // a scene root: its history names no parent
    runtime.StepFrames(2);

    EXPECT_FALSE(apple->TryStartFall(false));
    EXPECT_TRUE(log.Contains("did not find a surface below", LogLevel::Warning));
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).x, 2, 1e-3f);
    EXPECT_NEAR(At(apple).y, -1, 1e-3f);
    EXPECT_EQ(apple->GetTransform()->Parent(), nearer->GetTransform());
}

// A surface that holds nothing is fallen past, as a release passes it by: landing on it would
// leave the actor on it unheld.
TEST_F(FallingTest, AFallPassesASurfaceThatHoldsNothing) {
    Ground(-10, 10, -3);
    auto* crate = Surface("crate", {0, -3, 0}, {2, 0.5f});
    auto* apple = Actor("apple", {0, 0, 0}, {0.4f, 0.4f});
    runtime.StepFrames(2);
    struct Case {
        bool blocked;
        float landsAt;
    };
    for (Case c : {Case{true, -3}, Case{false, -2.5f}}) {
        crate->BlockChildrenOverride = c.blocked;
        apple->Draggable()->ImmediatelyUpdatePosition({0, 0});
        ASSERT_TRUE(apple->TryStartFall(false)) << c.blocked;
        runtime.StepSeconds(1);
        EXPECT_NEAR(At(apple).y, c.landsAt, 1e-3f) << c.blocked;
        EXPECT_EQ(apple->GetTransform()->IsChildOf(crate->GetTransform()), !c.blocked);
        EXPECT_EQ(apple->HoldingObject() == crate, !c.blocked);
    }
}

} // namespace
