// The outline asks the sprite's material for its colour and thickness through the renderer's
// property block, every frame, keeping what else the block holds.

#include "actors/vehicles/vehicle_outline.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/material_property_block.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(VehicleOutlineTest, SetsTheOutlinePropertiesOfItsSpriteEveryFrame) {
    Runtime runtime;
    GameObject* tractor = GameObject::Create("Tractor");
    auto* sprite = tractor->AddComponent<SpriteRenderer>();
    MaterialPropertyBlock tint;
    tint.SetFloat("_Tint", 0.5f);
    sprite->SetPropertyBlock(tint);
    auto* outline = tractor->AddComponent<VehicleOutline>();
    runtime.Step();
    ASSERT_NE(sprite->PropertyBlock(), nullptr);
    EXPECT_EQ(sprite->PropertyBlock()->GetFloat(VehicleOutline::OutlineThicknessProperty), 0) << "none at first";
    EXPECT_EQ(sprite->PropertyBlock()->GetColor(VehicleOutline::OutlineColorProperty), Color::White());

    // What the vehicles menu does to the selected vehicle.
    outline->SetOutlineThickness(10);
    outline->_outlineColor = Color(1, 0.8f, 0, 1);
    runtime.Step();
    EXPECT_EQ(outline->OutlineThickness(), 10);
    EXPECT_EQ(sprite->PropertyBlock()->GetFloat(VehicleOutline::OutlineThicknessProperty), 10);
    EXPECT_EQ(sprite->PropertyBlock()->GetColor(VehicleOutline::OutlineColorProperty), Color(1, 0.8f, 0, 1));
    EXPECT_EQ(sprite->PropertyBlock()->GetFloat("_Tint"), 0.5f);
}

} // namespace
