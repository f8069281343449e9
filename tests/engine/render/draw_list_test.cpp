/*
 * Checks which renderers enter the draw list and in what order they are painted, first item first.
 * The fixture makes one camera looking along positive z from z -10, one shared square sprite and a
 * second sorting layer; tests add sprites and compare the names that a fresh build of the list
 * gives back. Later tests cover sorting groups, several cameras, refused sorting values and
 * visibility when nothing is drawn.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        square = Sprite::Create(nullptr, {0, 0, 100, 100});
        front = SortingLayers::Register("Front");
    }

    // Sets the local position, so z counts from the parent when one is given; layer and order are
    // the renderer's own values, which a sorting group above it may override.
    SpriteRenderer* MakeSprite(const char* name, int layer, int order, float z = 0, Transform* parent = nullptr) {
        auto* object = GameObject::Create(name, parent);
        object->GetTransform()->SetLocalPosition({0, 0, z});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(square);
        renderer->SetSortingLayerID(layer);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // Rebuilds the list on every call, so a test can change the scene and ask again. With more
    // than one camera a name can appear once for each.
    std::vector<std::string> Order() {
        DrawList::Build(items);
        std::vector<std::string> names;
        for (const DrawItem& item : items) names.push_back(item.renderer->GetGameObject()->GetName());
        return names;
    }

    Runtime runtime;
    LogCapture log;
    Camera* camera = nullptr;
    Sprite* square = nullptr;
    // Stays -1 until SetUp registers the layer, since the registration needs the runtime to be
    // running.
    int front = -1;
    std::vector<DrawItem> items;
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, LayersThenOrderThenDistanceThenCreation) {
    MakeSprite("frontA", front, 0);
    MakeSprite("defaultHigh", 0, 5);
    MakeSprite("defaultLow", 0, -1);
    // The layer outranks the order: frontA has order 0 yet comes after defaultHigh with 5.
    EXPECT_EQ(Order(), (Names{"defaultLow", "defaultHigh", "frontA"}));
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(front), 1);

    MakeSprite("near", front, 0, -2);
    MakeSprite("far", front, 0, 3);
    MakeSprite("twin", front, 0); // ties with frontA on every key but creation
    // Farther sprites are painted first. Seen from z -10, far is 13 away, frontA and twin 10, and
    // near 8.
    EXPECT_EQ(Order(), (Names{"defaultLow", "defaultHigh", "far", "frontA", "twin", "near"}));
}

TEST_F(DrawListTest, OnlyWhatACameraSeesIsDrawn) {
    MakeSprite("seen", 0, 0);
    MakeSprite("aside", 0, 0)->GetTransform()->SetPosition({100, 0, 0});
    MakeSprite("disabled", 0, 0)->SetEnabled(false);
    MakeSprite("inactive", 0, 0)->GetGameObject()->SetActive(false);
    MakeSprite("culled", 0, 0)->GetGameObject()->SetLayer(3);
    // At z -20 it lies behind the camera, which stands at -10.
    MakeSprite("behind", 0, 0, -20);
    MakeSprite("noSprite", 0, 0)->SetSprite(nullptr);
    // Clears bit 3 alone, so just the sprite moved to layer 3 is hidden by the mask.
    camera->SetCullingMask(~(1 << 3));
    EXPECT_EQ(Order(), (Names{"seen"}));

    runtime.Step();
    const auto* aside = GameObject::Find("aside")->GetComponent<SpriteRenderer>();
    // After a whole step the renderers' own answers must agree with the list.
    EXPECT_TRUE(GameObject::Find("seen")->GetComponent<SpriteRenderer>()->IsVisible());
    EXPECT_FALSE(aside->IsVisible());
}

TEST_F(DrawListTest, SortingGroupSortsItsChildrenAsOneUnit) {
    auto* stack = GameObject::Create("stack");
    stack->AddComponent<SortingGroup>()->SetSortingLayerID(front);
    MakeSprite("inTop", 0, 100, 0, stack->GetTransform());
    MakeSprite("inBottom", 0, -100, 0, stack->GetTransform());
    MakeSprite("frontAbove", front, 1);
    MakeSprite("defaultHigh", 0, 500);
    // The group stands in the front layer with order 0, so both children come before frontAbove
    // with order 1. Their own orders, -100 and 100, only rank them against each other.
    EXPECT_EQ(Order(), (Names{"defaultHigh", "inBottom", "inTop", "frontAbove"}));

    stack->GetComponent<SortingGroup>()->SetEnabled(false);
    // Without the group the children fall back to their own default layer and sort as -100, 100,
    // 500.
    EXPECT_EQ(Order(), (Names{"inBottom", "inTop", "defaultHigh", "frontAbove"}));
}

TEST_F(DrawListTest, CamerasDrawByDepthEachWithItsOwnList) {
    MakeSprite("sprite", 0, 0);
    auto* overlay = GameObject::Create("Overlay");
    overlay->GetTransform()->SetPosition({0, 0, -10});
    auto* second = overlay->AddComponent<Camera>();
    // Lower depth draws first, so this camera precedes the fixture's although it was created
    // later.
    second->SetDepth(-1);
    auto* elsewhere = GameObject::Create("Elsewhere")->AddComponent<Camera>();
    elsewhere->SetTargetDisplay(1);
    DrawList::Build(items);
    // One sprite seen by two cameras gives two items; the camera on display 1 adds none.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].camera, second);
    EXPECT_EQ(items[1].camera, camera);
}

TEST_F(DrawListTest, UnknownSortingLayerIsRefused) {
    SpriteRenderer* renderer = MakeSprite("sprite", front, 0);
    renderer->SetSortingLayerName("Nowhere");
    renderer->SetSortingLayerID(77);
    // Both refused values leave the earlier layer in place, at the cost of one warning each.
    EXPECT_EQ(renderer->SortingLayerName(), "Front");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    // Registering a known name again returns the same id and makes no second layer.
    EXPECT_EQ(SortingLayers::Register("Front"), front);
    renderer->SetSortingOrder(1 << 20);
    // 1 << 20 is 1048576, which is clamped to the largest signed 16-bit value.
    EXPECT_EQ(renderer->SortingOrder(), 32767);
}

// A headless run that draws nothing culls nothing at its draw stage; a renderer asked whether it
// is seen answers for the moment it is asked.
TEST(UndrawnFramesTest, VisibilityIsWorkedOutWhenAsked) {
    RuntimeSettings settings;
    settings.drawHeadless = false;
    Runtime runtime(settings);
    LogCapture log;
    GameObject* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    auto* seen = GameObject::Create("seen")->AddComponent<SpriteRenderer>();
    seen->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}));
    runtime.Step();
    EXPECT_TRUE(seen->IsVisible());
    seen->GetTransform()->SetPosition({100, 0, 0});
    // No step has run since the move, so the answer cannot come from a stored result of the last
    // frame.
    EXPECT_FALSE(seen->IsVisible());
    seen->SetEnabled(false);
    // Back in view, so that being disabled is the only reason left for the answer to be false.
    seen->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_FALSE(seen->IsVisible());
}

} // namespace
