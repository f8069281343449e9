/*
 * The suite plays back a clip that it first records itself, so the expected pictures, length and
 * sound are known without a stored video file. RecordedClip runs the engine's recorder once for
 * the whole suite; each test then gets a fresh Runtime, a target texture and lists that collect
 * loop and error events. Opening and decoding happen beside the main loop, so a player started by
 * Play or Prepare needs a step of the runtime before it is ready. Time moves only by the steps a
 * test takes, which makes the picture at a given moment predictable.
 */
#include "engine/video/video_player.h"

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/capture/screen_recorder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/video/splash_screen.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

const Color32 kRed(255, 0, 0), kBlue(0, 0, 255);

// A clip the recorder made headless: 2 s of a red screen turning blue after 1 s, at 30
// pictures per second, 160 x 90, with a tone playing throughout.
class RecordedClip {
public:
    // The whole recording happens in the constructor under a Runtime local to it, which is gone
    // before a test's fixture creates its own.
    RecordedClip() : _folder("farmyard_video") {
        Runtime runtime;
        Screen::SetResolution(160, 90);
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Red());
        // One second of samples at 48000 per second. The source loops it so that the tone lasts
        // through both seconds of the recording.
        std::vector<float> tone(48000);
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
        auto* sound = GameObject::Create("Tone")->AddComponent<AudioSource>();
        sound->SetClip(AudioClip::Create("tone", std::move(tone), 1, 48000));
        sound->SetLoop(true);
        sound->Play();
        ScreenRecorderSettings settings;
        settings.folder = _folder.Path().string();
        ScreenRecorder recorder(settings);
        // The recorder is prepared and given a step before Start, so that the two seconds that
        // follow are the ones recorded.
        recorder.Prepare();
        runtime.Step();
        recorder.Start();
        runtime.StepSeconds(1.0);
        camera->SetBackgroundColor(Color::Blue());
        runtime.StepSeconds(1.0);
        Promise<std::string> done = recorder.Stop();
        // Finishing the file takes real time, so the loop both steps the runtime and sleeps a
        // millisecond, for at most 1000 rounds. If the promise is not resolved by then, the path
        // stays empty and SetUp fails each test.
        for (int i = 0; i < 1000 && done.IsPending(); ++i) {
            runtime.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (done.IsResolved()) _path = done.Value();
    }

    const std::string& Path() const { return _path; }
    std::string Folder() const { return _folder.Path().string(); }

private:
    Farmyard::Testing::TempFolder _folder;
    std::string _path;
};

// A difference of 24 out of 255 is allowed per channel. Red and blue differ by 255 in two
// channels, so one can never pass for the other.
void ExpectNear(Color32 actual, Color32 expected) {
    // Video is lossy; a flat picture comes back close.
    EXPECT_NEAR(actual.r, expected.r, 24);
    EXPECT_NEAR(actual.g, expected.g, 24);
    EXPECT_NEAR(actual.b, expected.b, 24);
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // Recording is the slow part, so it is done once and the tests share the clip, which they only
    // read.
    static void SetUpTestSuite() { clip = std::make_unique<RecordedClip>(); }
    static void TearDownTestSuite() { clip.reset(); }

    // A fatal failure here keeps the test body from running without a clip.
    void SetUp() override { ASSERT_FALSE(clip->Path().empty()); }

    // The handlers are added while the object is still inactive, so no event can come before
    // someone listens. They capture the fixture and write to its lists, which all players of a
    // test share, as they do the target texture unless a test sets another.
    VideoPlayer* MakePlayer(const std::string& path, bool looping) {
        auto* object = GameObject::Create("video");
        object->SetActive(false); // so the fields are set before its hooks run
        auto* player = object->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->isLooping = looping;
        player->SetUrl(path);
        player->SetTargetTexture(target);
        player->LoopPointReached().Add([this](VideoPlayer* p) { loopTimes.push_back(p->GetTime()); });
        player->ErrorReceived().Add([this](VideoPlayer*, const std::string& message) { errors.push_back(message); });
        object->SetActive(true);
        return player;
    }

    // Row 45, column 80 of a picture 160 wide: index 7280, the centre of the 160 x 90 texture.
    Color32 Middle() const { return target->Pixels().at(static_cast<std::size_t>(45 * 160 + 80)); }

    static std::unique_ptr<RecordedClip> clip;
    LogCapture log;
    Runtime runtime;
    // Declared after the runtime, so the texture is created once a runtime exists.
    RenderTexture* target = Assets::Create<RenderTexture>("video", 160, 90);
    std::vector<double> loopTimes;
    std::vector<std::string> errors;
};

std::unique_ptr<RecordedClip> VideoPlayerTest::clip;

TEST_F(VideoPlayerTest, AClipTakesItsTimingAndSizeFromTheFile) {
    const VideoClip* video = VideoClip::Load(clip->Path());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetName(), "screen_recording");
    // Two seconds at 30 pictures per second are 60 pictures. The tolerance of 0.04 is slightly
    // more than one picture's 0.033 seconds.
    EXPECT_NEAR(video->Length(), 2.0, 0.04);
    EXPECT_DOUBLE_EQ(video->FrameRate(), 30.0);
    EXPECT_EQ(video->FrameCount(), 60u);
    EXPECT_EQ(video->Width(), 160);
    EXPECT_EQ(video->Height(), 90);
}

TEST_F(VideoPlayerTest, PlaysTheRecordingIntoItsTextureThenStopsOnTheLastPicture) {
    VideoPlayer* player = MakePlayer(clip->Path(), false);
    int prepared = 0;
    player->PrepareCompleted().Add([&](VideoPlayer*) { ++prepared; });
    player->Prepare();
    // Prepare returns before the work is done; the next step reports completion, once, and puts
    // the first picture into the texture.
    EXPECT_FALSE(player->IsPrepared());
    runtime.Step();
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->FrameCount(), 60u);
    EXPECT_EQ(player->Width(), 160);
    ExpectNear(Middle(), kRed); // the first picture, before playing

    player->Play();
    runtime.StepSeconds(0.9);
    EXPECT_TRUE(player->IsPlaying());
    ExpectNear(Middle(), kRed);
    // The clock is now at about 1.2 s, which is picture 36; asking for at least 34 leaves two
    // pictures of slack. The colour changed at picture 30.
    runtime.StepSeconds(0.3);
    EXPECT_GE(player->GetFrame(), 34);
    ExpectNear(Middle(), kBlue);
    // At 2.2 s the clip has run out. The loop point is reported once although the player does not
    // loop, and the player rests on index 59, the last of 60.
    runtime.StepSeconds(1.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(loopTimes.size(), 1u);
    EXPECT_EQ(player->GetFrame(), 59);
    ExpectNear(Middle(), kBlue);

    // Unlike reaching the end, Stop gives up the preparation and returns the time to zero.
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, LoopingWrapsToTheFirstPictureAndItsSound) {
    VideoPlayer* player = MakePlayer(clip->Path(), true);
    player->Play(); // prepares first
    runtime.Step();
    ASSERT_TRUE(player->IsPlaying());
    // The player adds the sound as an AudioSource on its own object, with a clip about as long as
    // the video.
    auto* sound = player->GetGameObject()->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->GetClip(), nullptr);
    EXPECT_NEAR(sound->GetClip()->Length(), 2.0, 0.1);
    // 2.1 s pass the end of the 2 s clip once. The handler reads the time at the loop point, close
    // to 2.0, whereas afterwards the clock has wrapped to around 0.1 and the picture is red again.
    // The sound has to wrap with it, to within 0.05 s.
    runtime.StepSeconds(2.1);
    ASSERT_EQ(loopTimes.size(), 1u);
    EXPECT_NEAR(loopTimes[0], 2.0, 0.02);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->GetTime(), 0.2);
    ExpectNear(Middle(), kRed);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_NEAR(sound->GetTime(), player->GetTime(), 0.05);

    // The paused time is compared exactly: a step of 0.2 s must not move it at all, and the sound
    // has to stop too.
    player->Pause();
    const double paused = player->GetTime();
    runtime.Step(0.2);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_DOUBLE_EQ(player->GetTime(), paused);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(VideoPlayerTest, TimeIsRealTimeAndFrameSeeksTheClip) {
    VideoPlayer* player = MakePlayer(clip->Path(), false);
    player->Play();
    // This step goes into preparing the clip, so the 0.25 s expected below come from the second
    // step, which runs with the time scale at zero.
    runtime.Step(0.25);
    Time::SetTimeScale(0);
    runtime.Step(0.25);
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.25);

    // Picture 45 at 30 per second is 1.5 s, in the blue half. The time changes at once, but the
    // texture needs a step; one of zero length shows the picture without moving the clock.
    player->SetFrame(45);
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.5);
    runtime.Step(0.0);
    ExpectNear(Middle(), kBlue);
    // Picture 3, at 0.1 s, requires going backwards past the change of colour.
    player->SetFrame(3);
    runtime.Step(0.0);
    ExpectNear(Middle(), kRed);
    // An index beyond the end is limited to the last picture.
    player->SetFrame(1000);
    EXPECT_EQ(player->GetFrame(), 59);
}

TEST_F(VideoPlayerTest, TwoPlayersOfOneFileShowTheSamePicturesFrameByFrame) {
    RenderTexture* second = Assets::Create<RenderTexture>("second", 160, 90);
    VideoPlayer* a = MakePlayer(clip->Path(), false);
    VideoPlayer* b = MakePlayer(clip->Path(), false);
    // MakePlayer gave both players the same texture; the second gets its own so that the two
    // outputs can be compared.
    b->SetTargetTexture(second);
    a->Play();
    b->Play();
    for (int i = 0; i < 80; ++i) {
        // Steps of 1/45 s advance a 30 per second clip by two thirds of a picture, so some steps
        // bring a new picture and others repeat the last. 80 steps are about 1.78 s, which covers
        // the change to blue but not the end. The pixels must be identical, with no tolerance,
        // since both decode one file.
        runtime.Step(1.0 / 45.0);
        ASSERT_EQ(a->GetFrame(), b->GetFrame());
        ASSERT_EQ(target->Pixels(), second->Pixels()) << "frame " << i;
    }
}

TEST_F(VideoPlayerTest, FilesThatCannotBePlayedFailThePreparation) {
    Farmyard::Testing::TempFolder folder("farmyard_bad_video");
    const std::string whole = Farmyard::Testing::ReadFile(clip->Path());
    struct Case {
        const char* name;
        std::string bytes; // none: no file at all
        const char* reason;
    };
    // The file of a single zero byte stands in for an empty one, because an empty string here
    // means that no file is written. The clip cut to a third has no fixed reason: its empty text
    // matches whatever follows the common start of the message.
    const Case cases[] = {
        {"missing.mp4", {}, "no such file"},
        {"text.mp4", "not a real video", "not a video file we can read"},
        {"cut.mp4", whole.substr(0, whole.size() / 3), ""},
        {"empty.mp4", std::string(1, '\0'), "not a video file we can read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.PathOf(c.name);
        if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
        errors.clear();
        VideoPlayer* player = MakePlayer(path, false);
        player->Play();
        // Three frames show that a failure is reported once and not again on each frame. The
        // failed players of earlier cases still exist, so they must stay quiet too.
        runtime.StepFrames(3);
        EXPECT_TRUE(player->HasFailed());
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("[VideoPlayer] 'video': cannot play '" + path + "': " + c.reason), std::string::npos)
            << errors[0];
        EXPECT_EQ(VideoClip::Load(path), nullptr);
    }
    // A folder is no file either.
    EXPECT_EQ(VideoClip::Load(folder.Path().string()), nullptr);
    EXPECT_TRUE(log.Contains("not a regular file", LogLevel::Error));
}

TEST_F(VideoPlayerTest, APlayerDestroyedWhileItsThreadDecodesStopsIt) {
    // With 0 steps the player goes before its preparation has been reported, with 1 just after its
    // first step, and with 5 during playback. The step after the destruction would bring out
    // anything the player left behind.
    for (int frames : {0, 1, 5}) {
        VideoPlayer* player = MakePlayer(clip->Path(), true);
        player->Play();
        runtime.StepFrames(frames);
        Object::DestroyImmediate(player->GetGameObject());
        runtime.Step();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenEnabled) {
    auto* object = GameObject::Create("video");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    // MakePlayer is not used because it turns playOnAwake off. The clip is assigned while the
    // object is inactive, so it is there when activation starts the player.
    player->SetClip(VideoClip::Load(clip->Path()));
    object->SetActive(true);
    runtime.Step();
    EXPECT_TRUE(player->IsPlaying());
    // Deactivating takes effect at once, without a step, and drops the preparation as well as the
    // playback.
    object->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
}

TEST(SplashScreenTest, FinishesAfterItsDurationOfRealTime) {
    Runtime runtime;
    EXPECT_TRUE(SplashScreen::IsFinished()); // headless: no splash
    // Setting a duration makes the splash unfinished again. The half second then has to pass with
    // the time scale at zero, so it cannot be measured in scaled time.
    SplashScreen::SetDuration(0.5);
    EXPECT_FALSE(SplashScreen::IsFinished());
    Time::SetTimeScale(0);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(SplashScreen::IsFinished());
}

} // namespace
