/*
 * Tests the skeleton component that draws on a UI canvas, first for playback and then for pixels.
 * Each test builds its objects inside a BuildScope and makes its checks after that scope has
 * closed. The playback test steps the runtime and reads the track time, while the drawing test
 * renders one frame with a FrameDrawer and samples single pixels.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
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
        // The name is set after the component has been added, yet land must be playing once the
        // scope closes.
        bushes->startingAnimation = "land";
    }
    ASSERT_TRUE(bushes->IsValid());
    AnimationState* state = bushes->GetAnimationState();
    TrackEntry* entry = state->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "land");
    // The test leaves looping unset, so this pins the default to a single pass.
    EXPECT_FALSE(entry->GetLoop());

    // Two frames reach 0.2 s, still inside land's 0.3 s, so the entry is current when the time
    // scale drops to 0 and holds it there.
    runtime.StepFrames(2, 0.1);
    EXPECT_NEAR(entry->TrackTime(), 0.2f, 1e-5f);
    bushes->timeScale = 0;
    runtime.StepFrames(2, 0.1);
    EXPECT_NEAR(entry->TrackTime(), 0.2f, 1e-5f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(SkeletonGraphicTest, DrawsItsAttachmentsOnTheCanvas) {
    LogCapture log;
    Runtime runtime;
    Screen::SetResolution(200, 100);
    // Green, yellow along the bottom; white, magenta along the top.
    auto* texture = Assets::Create<Texture2D>("checker", 2, 2);
    // Point filtering keeps the four texels as flat blocks; blending between them would break the
    // exact colour comparisons.
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels({Color32(0, 255, 0), Color32(255, 255, 0), Color32(255, 255, 255), Color32(255, 0, 255)});
    // The board attachment asks for its picture by name, so this must match picture=checker in the
    // skeleton text.
    Sprite::Create(texture, {0, 0, 2, 2})->SetName("checker");
    SkeletonGraphic* sign = nullptr;
    {
        BuildScope scope;
        auto* asset = Assets::Create<SkeletonDataAsset>("sign");
        asset->SetText("skeleton sign\nbone root\nslot board bone=root attachment=board\nslot post bone=root attachment=post\n"
                       "skin default\nattachment board board width=0.4 height=0.4 picture=checker\n"
                       "attachment post post width=0.2 height=0.2 x=-0.6 color=red\n");
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        sign = GameObject::Create("sign", canvas->GetTransform())->AddComponent<SkeletonGraphic>();
        sign->SetSkeletonDataAsset(asset);
    }
    runtime.Step();

    // A hundred pixels per unit about the screen's centre: the board spans 80..120 and 30..70.
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // Each sample sits in the middle of one 20 pixel quadrant of the board, with y counted
    // upwards, so this one reads the lower left texel.
    EXPECT_EQ(drawer.GetPixel(90, 40), Color32(0, 255, 0));
    EXPECT_EQ(drawer.GetPixel(110, 40), Color32(255, 255, 0));
    EXPECT_EQ(drawer.GetPixel(90, 60), Color32(255, 255, 255));
    EXPECT_EQ(drawer.GetPixel(110, 60), Color32(255, 0, 255));
    // The post's x of -0.6 puts its centre 60 pixels left of 100, at 40, and its 0.2 size covers
    // 30..50 across.
    EXPECT_EQ(drawer.GetPixel(40, 50), Color32(255, 0, 0));
    // Nothing is drawn to the right of the board, so the background stays black.
    EXPECT_EQ(drawer.GetPixel(150, 50), Color32(0, 0, 0));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
