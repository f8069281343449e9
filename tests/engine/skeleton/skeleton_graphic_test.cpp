#include "engine/skeleton/skeleton_graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(SkeletonGraphicTest, PlaysItsStartingAnimationUntilPaused) {
    LogCapture log;
    Runtime runtime;
    SkeletonGraphic* bushes = nullptr;
    {
        BuildScope scope;
        auto* asset = Assets::Create<SkeletonDataAsset>("bushes");
        asset->SetText(SkeletonFixture::kFarmerText);
        bushes = GameObject::Create("bushes")->AddComponent<SkeletonGraphic>();
        bushes->SetSkeletonDataAsset(asset);
        bushes->startingAnimation = "land";
    }
    ASSERT_TRUE(bushes->IsValid());
    AnimationState* state = bushes->GetAnimationState();
    TrackEntry* entry = state->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "land");
    EXPECT_FALSE(entry->GetLoop());

    runtime.StepFrames(2, 0.1);
    EXPECT_NEAR(entry->TrackTime(), 0.2f, 1e-5f);
    bushes->timeScale = 0;
    runtime.StepFrames(2, 0.1);
    EXPECT_NEAR(entry->TrackTime(), 0.2f, 1e-5f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
