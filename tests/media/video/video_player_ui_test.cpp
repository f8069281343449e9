/*
 * Plays short recordings in a player layer and checks when the layer closes: at the end of the
 * file, on a file that cannot be played, but not while paused by hand. Record makes a real video
 * from the red screen and returns its path, and Open activates the layer and starts playback.
 * Stepping the runtime then moves the video on, so positions in it are given as simulated seconds.
 */
#include "media/video/video_player_ui.h"

#include "engine/capture/microphone.h"
#include "engine/capture/screen_recorder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/video/video_player.h"
#include "ui/layers/layered_ui_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace Engine;
using Veltra::VideoPlayerUI;

// A player layer on a stack over a base layer, and a short recording of a red screen to play.
class VideoPlayerUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(160, 90);
        Microphone::SetDevicesForTesting({});
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->SetBackgroundColor(Color::Red());

        GameObject* root = GameObject::Create("RootUI");
        auto* canvas = root->AddComponent<Canvas>();
        layers = root->AddComponent<Veltra::UI::LayeredUIController>();
        layers->_rootCanvas = canvas;
        auto* base = GameObject::Create("Base", root->GetTransform())->AddComponent<Veltra::UI::LayeredUI>();
        // The base layer is the default active one, so the stack has something beneath the player
        // when that closes.
        layers->_defaultLayers.emplace_back(base);
        layers->_defaultActiveLayer = base;

        GameObject* object = GameObject::Create("Player", root->GetTransform());
        // Switched off before the components are added, so they do not become active until the
        // layer is opened.
        object->SetActive(false);
        player = object->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->SetTargetTexture(target);
        layer = object->AddComponent<VideoPlayerUI>();
        layer->_videoPlayer = player;
        runtime.Step();
        layers->RegisterLayer(layer);
    }

    // Records the current scene for the given simulated time. Preparing gets a frame of its own
    // before the start, and after the stop the loop sleeps as well as steps, because encoding
    // takes real time. An empty string means that the recording failed or was still pending after
    // 2000 rounds.
    std::string Record(double seconds) {
        ScreenRecorder recorder;
        recorder.Prepare();
        runtime.Step();
        recorder.Start();
        runtime.StepSeconds(seconds);
        Promise<std::string> done = recorder.Stop();
        for (int i = 0; i < 2000 && done.IsPending(); ++i) {
            runtime.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done.IsResolved() ? done.Value() : std::string();
    }
    // Activation comes first, since the object is inactive until then and playback belongs to an
    // open layer.
    void Open(const std::string& path) {
        layers->ActivateLayer(layer, -1);
        layer->PlayVideo(path);
    }

    Runtime runtime;
    LogCapture log;
    // Created by its initialiser, and so after the runtime, which is declared above it.
    RenderTexture* target = Assets::Create<RenderTexture>("video", 160, 90);
    Veltra::UI::LayeredUIController* layers = nullptr;
    VideoPlayer* player = nullptr;
    VideoPlayerUI* layer = nullptr;
};

TEST_F(VideoPlayerUITest, PlaysTheFileAndClosesItselfAtTheEnd) {
    const std::string path = Record(1.0);
    ASSERT_FALSE(path.empty());
    Open(path);
    runtime.StepSeconds(0.5);
    ASSERT_TRUE(layer->IsActive());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Length(), 1.0, 0.1);
    EXPECT_GT(target->Pixels().at(45 * 160 + 80).r, 200); // a decoded picture, not a blank one
    // 0.5 + 0.7 = 1.2 seconds, past the end even if the length comes out at the upper tolerance of
    // 1.1.
    runtime.StepSeconds(0.7);
    EXPECT_FALSE(layer->IsActive());
    EXPECT_FALSE(layers->HasActiveLayer(layer));
}

TEST_F(VideoPlayerUITest, PausedNearTheEndItStaysAndSharesWhatItShows) {
    const std::string path = Record(1.0);
    Open(path);
    std::vector<std::string> shared;
    layer->onShareVideo.Add([&](const std::string& p) { shared.push_back(p); });
    // Pausing at 0.95 leaves about 0.05 seconds to play. The full second that follows would run
    // well past the end if the pause did not hold, and after resuming, 0.3 seconds are enough to
    // finish and close.
    runtime.StepSeconds(0.95);
    layer->OnTogglePlay();
    EXPECT_TRUE(layer->ManuallyPaused());
    runtime.StepSeconds(1.0);
    EXPECT_TRUE(layer->IsActive());
    layer->OnShare();
    EXPECT_EQ(shared, std::vector<std::string>{path});
    layer->OnTogglePlay();
    runtime.StepSeconds(0.3);
    EXPECT_FALSE(layer->IsActive());
    // Closing dropped the listener: the next viewing shares to its own opener only.
    Open(path);
    layer->OnShare();
    EXPECT_EQ(shared.size(), 1u);
}

TEST_F(VideoPlayerUITest, AFileThatCannotBePlayedClosesThePlayer) {
    Open("/nonexistent/recording.mp4");
    // Opening does not report the failure at once; the layer stays up until a later frame brings
    // it, and five frames are allowed for that.
    EXPECT_TRUE(layer->IsActive());
    runtime.StepFrames(5);
    EXPECT_FALSE(layer->IsActive());
    EXPECT_FALSE(layers->HasActiveLayer(layer));
    EXPECT_TRUE(log.Contains("[VideoPlayerUI] cannot play /nonexistent/recording.mp4", LogLevel::Error));
}

} // namespace
