#include "engine/video/video_player.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/video/splash_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayer* MakePlayer(double seconds, bool looping) {
        clip = Assets::Create<VideoClip>("splash", seconds, 4.0);
        auto* object = GameObject::Create("video");
        object->SetActive(false); // so the fields are set before its hooks run
        auto* player = object->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->isLooping = looping;
        player->SetClip(clip);
        player->LoopPointReached().Add([this](VideoPlayer* p) { loopTimes.push_back(p->GetTime()); });
        object->SetActive(true);
        return player;
    }

    LogCapture log;
    Runtime runtime;
    VideoClip* clip = nullptr;
    std::vector<double> loopTimes;
};

TEST_F(VideoPlayerTest, PreparesAfterAFramePlaysItsLengthThenStops) {
    VideoPlayer* player = MakePlayer(1.0, false);
    int prepared = 0;
    player->PrepareCompleted().Add([&](VideoPlayer*) { ++prepared; });

    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    runtime.Step(0.25);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->FrameCount(), 4u);

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    const double expected[] = {0.25, 0.5, 0.75};
    for (double time : expected) {
        runtime.Step(0.25);
        EXPECT_DOUBLE_EQ(player->GetTime(), time);
        EXPECT_TRUE(player->IsPlaying());
    }
    EXPECT_EQ(player->GetFrame(), 3);
    runtime.Step(0.25);
    EXPECT_EQ(loopTimes, (std::vector<double>{1.0}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->GetFrame(), 3);

    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.0);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndKeepsPlaying) {
    VideoPlayer* player = MakePlayer(0.5, true);
    player->Play(); // prepares first
    runtime.Step(0.2);
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.0);
    for (int i = 0; i < 3; ++i) runtime.Step(0.2);
    EXPECT_EQ(loopTimes.size(), 1u);
    EXPECT_NEAR(player->GetTime(), 0.1, 1e-6);
    EXPECT_TRUE(player->IsPlaying());

    player->Pause();
    runtime.Step(0.2);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_NEAR(player->GetTime(), 0.1, 1e-6);
}

TEST_F(VideoPlayerTest, TimeIsRealTimeAndFrameSeeksTheClip) {
    VideoPlayer* player = MakePlayer(2.0, false);
    player->Play();
    runtime.Step(0.25);
    Time::SetTimeScale(0);
    runtime.Step(0.25);
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.25);

    player->SetFrame(6);
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.5);
    player->SetFrame(100);
    EXPECT_DOUBLE_EQ(player->GetTime(), 2.0);
    EXPECT_EQ(player->GetFrame(), 7);
}

TEST_F(VideoPlayerTest, AMissingFileFailsThePreparationAndNeverPlays) {
    auto* object = GameObject::Create("video");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    object->SetActive(true);
    std::vector<std::string> errors;
    player->ErrorReceived().Add([&](VideoPlayer*, const std::string& message) { errors.push_back(message); });
    player->SetUrl("/nowhere/splash.mp4");
    player->Play();
    runtime.StepFrames(3);
    EXPECT_TRUE(player->HasFailed());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.Contains("[VideoPlayer] 'video': cannot open '/nowhere/splash.mp4'", LogLevel::Error));
}

TEST_F(VideoPlayerTest, AnExistingFilePlaysAsALengthOfNothing) {
    const auto path = std::filesystem::path(Application::PersistentDataPath()) / "clip.mp4";
    std::ofstream(path) << "not a real video";
    auto* object = GameObject::Create("video");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    object->SetActive(true);
    player->LoopPointReached().Add([this](VideoPlayer* p) { loopTimes.push_back(p->GetTime()); });
    player->SetUrl(path.string());
    player->Play();
    runtime.Step();
    EXPECT_TRUE(player->IsPlaying());
    runtime.Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(loopTimes.size(), 1u);
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenEnabled) {
    auto* object = GameObject::Create("video");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    player->SetClip(Assets::Create<VideoClip>("clip", 1.0, 30.0));
    object->SetActive(true);
    runtime.Step();
    EXPECT_TRUE(player->IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
}

TEST(SplashScreenTest, FinishesAfterItsDurationOfRealTime) {
    Runtime runtime;
    EXPECT_TRUE(SplashScreen::IsFinished()); // headless: no splash
    SplashScreen::SetDuration(0.5);
    EXPECT_FALSE(SplashScreen::IsFinished());
    Time::SetTimeScale(0);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(SplashScreen::IsFinished());
}

} // namespace
