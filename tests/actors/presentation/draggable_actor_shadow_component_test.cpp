#include "actors/presentation/draggable_actor_shadow_component.h"

#include "engine/core/log.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;
using Veltra::DraggableActorShadowComponent;

// Apples a unit wide on ground whose top is at y -3, each with a shadow authored for its width.
class ShadowTest : public Actor2DWorld {
protected:
    ShadowTest() { Ground(-10, 10, -3); }

    DraggableActorShadowComponent* Shadowed(Base2DActor* actor) {
        BuildScope build;
        return DraggableActorShadowComponent::Build(actor->GetTransform(), Sprite::Create(nullptr, Rect(0, 0, 100, 20)),
                                                    -1, 1);
    }

    static SpriteRenderer* Picture(DraggableActorShadowComponent* shadow) { return shadow->_shadowRenderer.Get(); }
    static bool Shown(DraggableActorShadowComponent* shadow) {
        return Picture(shadow)->GetGameObject()->ActiveInHierarchy();
    }
    static Vector3 Scale(DraggableActorShadowComponent* shadow) { return Picture(shadow)->GetTransform()->LocalScale(); }
};

// The shadow lies on the ground below and shrinks with the height: gone only above 4 units.
TEST_F(ShadowTest, ItShrinksWithHeightAndGoesAboveTheLimit) {
    struct Case {
        float height;
        bool shown;
        float scale;
    };
    for (const Case c : {Case{0, true, 1}, Case{2, true, 0.5f}, Case{4, true, 0}, Case{4.5f, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        auto* apple = Actor("apple", {3, -3 + c.height, 0});
        DraggableActorShadowComponent* shadow = Shadowed(apple);
        runtime.StepFrames(2);
        EXPECT_EQ(Shown(shadow), c.shown);
        if (c.shown) {
            EXPECT_NEAR(Scale(shadow).x, c.scale, 1e-4f);
            EXPECT_NEAR(Scale(shadow).y, c.scale, 1e-4f);
            const Vector3 at = Picture(shadow)->GetTransform()->Position();
            EXPECT_NEAR(at.x, 3, 1e-4f);
            EXPECT_NEAR(at.y, -3, 1e-4f);
        }
        Object::DestroyImmediate(apple->GetGameObject());
    }
}

// Lifting follows frame by frame; a grabbed actor's shadow is 0.8 of its size; one authored for
// an actor twice as wide is half as wide.
TEST_F(ShadowTest, ItFollowsTheGrabAndTheActorsWidth) {
    auto* apple = Actor("apple", {0, -3, 0});
    DraggableActorShadowComponent* shadow = Shadowed(apple);
    auto* melon = Actor("melon", {4, -3, 0}, {2, 1});
    DraggableActorShadowComponent* melonShadow = Shadowed(melon);
    runtime.StepFrames(2);
    EXPECT_NEAR(Scale(melonShadow).x, 2, 1e-4f);

    Grab(apple);
    runtime.StepFrames(30);
    const float grabbedWidth = apple->GetVisualWidth();
    EXPECT_NEAR(Scale(shadow).x, 0.8f * grabbedWidth, 1e-3f);
    DragTo(apple, 0, 6); // the centre 6 units up: far above the limit
    EXPECT_FALSE(Shown(shadow));
}

// Resting on a crate the shadow lies on its top, over the resting things, clipped to its sprite;
// carried over it, on the ground; under a holder that disrupts shadows there is none; in the tray
// it is plain and stays where it was.
TEST_F(ShadowTest, WhatHoldsTheActorDecidesWhereItsShadowLies) {
    const int groundShadow = SortingLayers::Register("Ground Shadow");
    const int selection = SortingLayers::Register("Selection");
    auto* crate = Surface("crate", {0, -3, 0}, {2, 1});
    auto* apple = Actor("apple", {0, -2, 0});
    DraggableActorShadowComponent* shadow = Shadowed(apple);
    auto* pear = Actor("pear", {4, -3, 0});
    DraggableActorShadowComponent* pearShadow = Shadowed(pear);
    runtime.StepFrames(2);
    crate->BeginHold(apple, true, true, true);
    runtime.StepFrames(30);
    EXPECT_NEAR(Picture(shadow)->GetTransform()->Position().y, -2, 1e-3f);
    EXPECT_EQ(Picture(shadow)->SortingLayerID(), groundShadow);
    EXPECT_EQ(Picture(shadow)->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);

    Grab(pear);
    DragTo(pear, 0, -1); // over the crate and the apple on it
    EXPECT_NEAR(Picture(pearShadow)->GetTransform()->Position().y, -3, 1e-3f);
    EXPECT_EQ(Picture(pearShadow)->MaskInteraction(), SpriteMaskInteraction::None);

    crate->DisruptsShadowsOfHeldComponents = true;
    shadow->ManageShadow();
    EXPECT_FALSE(Shown(shadow));

    crate->DisruptsShadowsOfHeldComponents = false;
    shadow->ManageShadow();
    const Vector3 before = Picture(shadow)->GetTransform()->Position();
    apple->Draggable()->SetIsInSelection(true);
    EXPECT_TRUE(Shown(shadow));
    EXPECT_EQ(Scale(shadow), Vector3(1, 1, 1));
    EXPECT_EQ(Picture(shadow)->SortingLayerID(), selection);
    EXPECT_EQ(Picture(shadow)->GetTransform()->Position(), before);
}

// A move is followed within its frame; an actor that shows nothing but its dust casts none,
// quietly (as a ripe plant whose sprouts are gone).
TEST_F(ShadowTest, ItFollowsAMoveInItsFrameAndDustAloneCastsNone) {
    auto* apple = Actor("apple", {0, -3, 0});
    DraggableActorShadowComponent* shadow = Shadowed(apple);
    GameObject* dust = GameObject::Create("Dust", apple->GetTransform());
    dust->AddComponent<ParticleSystemRenderer>();
    runtime.StepFrames(2);
    apple->GetTransform()->SetPosition({0, -1, 0});
    apple->Draggable()->SetDesiredPosition({0, -1});
    runtime.StepFrames(1);
    EXPECT_NEAR(Scale(shadow).x, 0.5f, 1e-4f);

    LogCapture log;
    apple->GetComponent<SpriteRenderer>()->SetEnabled(false);
    apple->SetRenderers();
    shadow->ManageShadow();
    EXPECT_FALSE(Shown(shadow));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// Neither a default width of 0 nor a clipping sprite of no size gives an endless shadow.
TEST_F(ShadowTest, NoSizeNeverDividesByZero) {
    auto* crate = Surface("crate", {0, -3, 0}, {2, 1});
    GameObject* flat = GameObject::Create("Flat", crate->GetTransform());
    flat->GetTransform()->SetLocalScale({0, 1, 1});
    auto* flatSprite = flat->AddComponent<SpriteRenderer>();
    flatSprite->SetSprite(Sprite::Create(nullptr, Rect(0, 0, 100, 100)));
    crate->EditExtras()._shadowMaskOverrideRender = flatSprite;
    auto* apple = Actor("apple", {0, -2, 0});
    DraggableActorShadowComponent* shadow = Shadowed(apple);
    shadow->_defaultOrientationWidth = 0;
    runtime.StepFrames(2);
    crate->BeginHold(apple, true, true, true);
    runtime.StepFrames(30);

    ASSERT_TRUE(Shown(shadow));
    EXPECT_EQ(Picture(shadow)->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(shadow->_spriteMask->GetSprite(), flatSprite->GetSprite());
    EXPECT_TRUE(std::isfinite(Scale(shadow).x));
    EXPECT_NEAR(Scale(shadow).y, 1, 1e-4f);
}

} // namespace
