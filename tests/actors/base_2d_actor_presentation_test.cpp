#include "actors/base_2d_actor.h"

#include "core/time/time_utils.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system_renderer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;
using Veltra::Draggable2DObject;

class PresentationTest : public Actor2DWorld {};

// A child on a surface from y 0 to 1 (centre x 0) sits in front of it by the surface's whole
// depth span plus the front step at the bottom, and at the back step at the top; a flat
// surface gives the front step.
TEST_F(PresentationTest, AHeldChildsDepthFollowsItsPlaceOnTheSurface) {
    auto* shelf = Surface("shelf", {0, 0, 0}, {2, 1});
    auto* flat = Actor("flat", {6, 0, 0}, {2, 1});
    auto* line = flat->GetGameObject()->AddComponent<EdgeCollider2D>();
    line->SetPoints({{-1, 0.5f}, {1, 0.5f}});
    flat->_dropSnapCollider = line;
    auto* jar = Actor("jar", {0, 3, 0});
    runtime.StepFrames(2);

    struct Case {
        Base2DActor* surface;
        float y, z;
    };
    for (const Case& c : {Case{shelf, 0, -0.21f}, Case{shelf, 0.5f, -0.1055f}, Case{shelf, 1, -0.001f},
                          Case{flat, 0.5f, -0.01f}}) {
        SCOPED_TRACE(testing::Message() << c.surface->GetGameObject()->GetName() << " at y " << c.y);
        jar->Draggable()->SetDesiredPosition({c.surface->GetTransform()->Position().x, c.y});
        EXPECT_NEAR(c.surface->GetLocalZPositionForChild(jar->Draggable()), c.z, 1e-5f);
    }
}

// The scale moves toward the resting factor, times the grab factor while grabbed; a mirrored
// actor stays mirrored, and what carries it is made up for, except a carrier of no size.
TEST_F(PresentationTest, TheScaleFollowsTheGrabAndWhatCarriesIt) {
    struct Case {
        const char* name;
        bool grabbed, mirrored;
        Vector3 carrierScale; // x 0: not carried
        Vector2 scale;
    };
    for (const Case& c : {Case{"grabbed", true, false, {0, 0, 0}, {1.1f, 1.1f}},
                          Case{"grabbed and mirrored", true, true, {0, 0, 0}, {-1.1f, 1.1f}},
                          Case{"carried by a wide parent", false, false, {2, 1, 1}, {0.5f, 1}},
                          Case{"carried by a parent of no width", false, false, {0, 1, 1}, {1, 1}}}) {
        SCOPED_TRACE(c.name);
        GameObject* carrier = GameObject::Create("carrier", area->GetTransform());
        carrier->GetTransform()->SetLocalScale(c.carrierScale.x == 0 && c.carrierScale.y == 0 ? Vector3(1, 1, 1) : c.carrierScale);
        auto* apple = Actor("apple", {0, 0, 0}, {1, 1}, carrier->GetTransform());
        if (c.mirrored) apple->GetTransform()->SetLocalScale({-1, 1, 1});
        runtime.StepFrames(2);
        apple->Draggable()->SetGrabbed(c.grabbed);
        apple->shouldBeAdjustingScale = true;
        runtime.StepSeconds(1);

        const Vector3 scale = apple->GetTransform()->LocalScale();
        EXPECT_FLOAT_EQ(scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(scale.y, c.scale.y);
        EXPECT_FALSE(apple->shouldBeAdjustingScale);
        apple->Draggable()->SetGrabbed(false);
        Object::DestroyImmediate(carrier);
    }
}

// The turn runs at the settings' speed on the Player channel: 90 degrees at 720 per second take
// 0.125 s; paused, nothing turns; a forced angle wins over the target.
TEST_F(PresentationTest, TheTurnRunsAtItsSpeedAndStopsAtItsTarget) {
    auto* apple = Actor("apple", {0, 0, 0});
    runtime.StepFrames(2);
    auto angle = [apple] { return apple->GetTransform()->EulerAngles().z; };

    Veltra::TimeUtils::SetPaused(true);
    apple->SetTargetRotation(Quaternion::Euler(0, 0, 90));
    runtime.StepFrames(10);
    EXPECT_NEAR(angle(), 0, 1e-3f);
    Veltra::TimeUtils::SetPaused(false);

    runtime.StepFrames(7); // 0.117 s
    EXPECT_LT(angle(), 89);
    EXPECT_TRUE(apple->ShouldBeAdjustingRotation());
    runtime.Step();
    EXPECT_NEAR(angle(), 90, 1e-3f);
    EXPECT_FALSE(apple->ShouldBeAdjustingRotation());

    // Setting the forced angle, or clearing it, starts the turn by itself.
    apple->SetForcedZRotation(30.0f);
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(angle(), 30, 1e-3f);
    apple->SetForcedZRotation(std::nullopt);
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(angle(), 90, 1e-3f);
}

// The width trays space their items by: that of the counted renderers, 0 without one.
TEST_F(PresentationTest, VisualWidthCountsOnlyRenderersThatDraw) {
    auto* drawn = Actor("drawn", {3, 0, 0}, {2, 1});
    auto* bare = Actor("bare", {-3, 0, 0});
    Object::DestroyImmediate(bare->GetComponent<SpriteRenderer>());
    auto* sparkly = Actor("sparkly", {0, 0, 0});
    Object::DestroyImmediate(sparkly->GetComponent<SpriteRenderer>());
    sparkly->GetGameObject()->AddComponent<ParticleSystemRenderer>();
    for (Base2DActor* actor : {static_cast<Base2DActor*>(bare), static_cast<Base2DActor*>(sparkly)}) actor->SetRenderers();
    runtime.StepFrames(2);

    EXPECT_FLOAT_EQ(drawn->GetVisualWidth(), 2);
    EXPECT_FLOAT_EQ(drawn->GetCurrentCenterOffset(), 0);
    for (Base2DActor* actor : {static_cast<Base2DActor*>(bare), static_cast<Base2DActor*>(sparkly)}) {
        SCOPED_TRACE(actor->GetGameObject()->GetName());
        EXPECT_EQ(actor->GetVisualWidth(), 0);
        EXPECT_EQ(actor->GetCurrentCenterOffset(), 0);
    }
}

} // namespace
