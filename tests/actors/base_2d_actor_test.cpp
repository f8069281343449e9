#include "actors/base_2d_actor.h"

#include "actors/characters/draggable_2d_character.h"

#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;
using Veltra::Draggable2DObject;

// Where an apple lifted off the ground at x -5 ends when it is let go over each kind of place:
// the ground runs from x -6 to 2 with its top at y -3; a crate with room stands at x -3 and a
// full one at x 0, each 1 high.
struct Letgo {
    const char* name;
    Vector2 releasedAt; // the apple's centre
    bool actorsCanFall;
    Vector2 endsAt; // NaN: where it was let go
    const char* heldBy; // none: nobody holds it
    int falls;
};

class ReleaseTest : public Actor2DWorld, public ::testing::WithParamInterface<Letgo> {};

TEST_P(ReleaseTest, TheActorLandsOnWhatTakesItOrGoesBack) {
    const Letgo& c = GetParam();
    area->_actorsCanFall = c.actorsCanFall;
    Ground(-6, 2, -3);
    Surface("crate", {-3, -3, 0}, {1.5f, 1}, 3);
    auto* full = Surface("full", {0, -3, 0}, {1.5f, 1}, 1);
    Actor("filler", {0, -2, 0}, {1, 1}, full->GetTransform());
    auto* apple = Actor("apple", {-5, -3, 0});
    int falls = 0;
    apple->onStartedFalling.Add([&falls] { ++falls; });
    runtime.StepFrames(2);

    Grab(apple);
    DragTo(apple, c.releasedAt.x, c.releasedAt.y);
    const Vector3 letGo = At(apple);
    Release(apple);
    runtime.StepSeconds(2);

    const Vector2 endsAt = std::isnan(c.endsAt.x) ? Vector2(letGo.x, letGo.y) : c.endsAt;
    EXPECT_NEAR(At(apple).x, endsAt.x, 1e-3f);
    EXPECT_NEAR(At(apple).y, endsAt.y, 1e-3f);
    auto* holder = dynamic_cast<Base2DActor*>(apple->HoldingObject());
    EXPECT_EQ(holder ? holder->GetGameObject()->GetName() : std::string("nobody"), c.heldBy ? c.heldBy : "nobody");
    EXPECT_EQ(falls, c.falls);
    EXPECT_FALSE(apple->IsFallRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReleaseTest,
    ::testing::Values(Letgo{"OverACrateWithRoom", {-3, -0.5f}, true, {-3, -2}, "crate", 1},
                      Letgo{"OverAFullCrate", {0, -0.5f}, true, {0, -3}, nullptr, 1},
                      Letgo{"OverOpenGround", {-1, 0}, true, {-1, -3}, nullptr, 1},
                      Letgo{"OutsideAnySurface", {4, 0}, true, {-5, -3}, nullptr, 0},
                      Letgo{"WhereActorsDoNotFall", {-1, 0}, false, {NAN, NAN}, nullptr, 0}),
    [](const ::testing::TestParamInfo<Letgo>& info) { return std::string(info.param.name); });

// A character that would take anything let go over it, and counts who hovers over it.
class Counting : public Veltra::Draggable2DCharacter {
public:
    bool CanPlace(Base2DActor* /*objectToConsiderHolding*/) override { return true; }
    void ReportHovering(Base2DActor* /*hoveringObject*/) override { ++hovering; }
    void ReportHoveringEnded(Base2DActor* /*noLongerHoveringObject*/) override { ++ended; }
    int hovering = 0, ended = 0;
};

class DragTest : public Actor2DWorld {};

// Every drag step that starts over the character tells it (a step sees where the actor is as
// the finger moves); the first step away tells it once that it ended. A drag step turns the
// actor to its dragging rotation only when it is set to.
TEST_F(DragTest, HoveringIsReportedWhileItLastsAndEndsOnce) {
    auto* character = Actor<Counting>("character", {0, 0, 0}, {1, 2});
    auto* apple = Actor("apple", {-4, 0, 0});
    apple->_defaultRotationWhileDragging = {0, 0, 20};
    runtime.StepFrames(2);

    Grab(apple);
    for (float x : {-0.2f, 0.0f, 0.2f}) DragTo(apple, x, 1);
    EXPECT_EQ(character->hovering, 2);
    EXPECT_EQ(character->ended, 0);
    EXPECT_NEAR(apple->GetTransform()->EulerAngles().z, 20, 1e-2f);
    for (float x : {-4.0f, -5.0f}) DragTo(apple, x, 1);
    EXPECT_EQ(character->hovering, 3);
    EXPECT_EQ(character->ended, 1);

    apple->_matchDropRotationWhileDragging = false;
    apple->SetTargetRotation(Quaternion::Identity());
    DragTo(apple, -3, 1);
    EXPECT_NEAR(apple->GetTransform()->EulerAngles().z, 0, 1e-2f);
}

} // namespace
