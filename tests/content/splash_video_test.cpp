/*
 * Checks the splash clip first as a file on disk, then as the start-up plays it: its length, width
 * and a pixel of the picture, and at last the arrival in the main menu. The player is examined
 * while the clip still runs, so the order of the steps matters.
 */
#include "content/splash_video.h"

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace Engine;

// The shipped clip plays in full before the start scene: a picture of the farm on screen
// (its sky is neither black nor empty), then the menu as before.
TEST(SplashVideoTest, StartUpPlaysTheRecordedFarmClipThenGoesOn) {
    const auto file = std::filesystem::path(Farmyard::Content::ContentFolder()) / Farmyard::Content::kSplashVideoFile;
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // The limit is 307200 bytes, and a file of exactly that size already fails.
    EXPECT_LT(std::filesystem::file_size(file), 300u * 1024u);

    Runtime runtime;
    LogCapture log;
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    VideoPlayer* player = nullptr;
    // The object is looked up again after each step until its player is playing, for at most 60
    // frames; if it never appears, player stays null and the assertion below stops the test.
    for (int i = 0; i < 60 && !(player && player->IsPlaying()); ++i) {
        runtime.Step();
        if (GameObject* object = GameObject::Find("SplashVideo")) player = object->GetComponent<VideoPlayer>();
    }
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    const VideoClip* clip = player->GetClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 2.0, 0.05);
    EXPECT_LE(clip->Width(), 640);
    // Half a second into a clip of about two, frames have had time to reach the texture and the
    // end is still well off.
    runtime.StepSeconds(0.5);
    const RenderTexture* picture = player->GetTargetTexture();
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Pixels().empty());
    const Color32 sky = picture->Pixels().back(); // top right
    // Black fails the first check; white or grey passes it when bright but fails the second, since
    // its blue doesn't exceed its red.
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r);

    EXPECT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MainMenu"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
