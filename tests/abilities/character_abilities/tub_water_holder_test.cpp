#include "abilities/character_abilities/tub_water_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;

// The water fading in crosses the threshold once, fading out once; off screen it never counts
// as fully visible.
TEST(TubWaterHolderTest, FiresOnceEachWayAsTheWaterCrossesTheThreshold) {
    Runtime runtime;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(5);
    GameObject* tub = GameObject::Create("Tub");
    auto* water = tub->AddComponent<SpriteRenderer>();
    water->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}));
    auto* holder = tub->AddComponent<TubWaterHolder>();
    holder->spriteRenderer = water;
    std::string heard;
    holder->onBecameFullyVisible.Add([&heard] { heard += "full "; });
    holder->onStoppedBeingFullyVisible.Add([&heard] { heard += "less "; });

    for (float alpha : {0.0f, 0.5f, 0.94f, 0.96f, 1.0f, 1.0f, 0.97f, 0.9f, 0.2f}) {
        water->SetColor(Color(1, 1, 1, alpha));
        runtime.Step();
    }
    EXPECT_EQ(heard, "full less ");

    // Visibility is what the cameras saw at the last draw: a move shows a frame later.
    heard.clear();
    tub->GetTransform()->SetPosition({40, 0, 0});
    runtime.StepFrames(2);
    water->SetColor(Color::White());
    runtime.StepFrames(3);
    EXPECT_EQ(heard, "");
    tub->GetTransform()->SetPosition({0, 0, 0});
    runtime.StepFrames(2);
    EXPECT_EQ(heard, "full ");
}

} // namespace
