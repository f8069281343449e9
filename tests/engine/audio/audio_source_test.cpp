/*
 * Plays clips through an AudioSource in a Runtime that is stepped by chosen amounts of real time,
 * then reads the playhead, the playing state and the samples that Audio::LastMix holds. Clips have
 * one constant level, so a mixed sample is the product of the gains and nothing else. Steps are
 * mostly powers of two, so that playhead and frame counts come out exact. The last test builds its
 * own Runtime with drawing off, where the playhead must move although the mix stays silent.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // A constant signal, so that every mixed sample shows the gain.
    AudioClip* Clip(float seconds, float level = 0.5f, int frequency = 1000) {
        // One channel, so the vector's size is the length: Clip(1.0f) makes 1000 samples at 1000
        // Hz. The cast truncates, so seconds * frequency should be a whole number.
        return AudioClip::Create("clip", std::vector<float>(static_cast<std::size_t>(seconds * frequency), level), 1,
                                 frequency);
    }
    // Pitch, loop or volume set on the result reach a source that already plays; pass false where
    // nothing may start yet.
    AudioSource* Source(AudioClip* clip, bool play = true) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        if (play) source->Play();
        return source;
    }

    // Members are built in this order and destroyed in reverse, so the log capture ends before the
    // runtime does.
    Runtime runtime;
    LogCapture log;
};

TEST_F(AudioSourceTest, PlaysOnRealTimeTimesPitchAndStopsAtTheEnd) {
    AudioSource* source = Source(Clip(1.0f));
    source->SetPitch(2);
    Time::SetTimeScale(0); // game time stopped: sound plays on
    // At pitch 2 a quarter second moves the playhead by 0.5 s. The second step brings it to 1.0,
    // the clip's end, where a source that doesn't loop stops and rewinds to 0.
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    runtime.Step(0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0f);
    EXPECT_FALSE(Audio::IsDeviceOpen());
}

TEST_F(AudioSourceTest, LoopingWrapsAndPauseHolds) {
    AudioSource* source = Source(Clip(1.0f));
    source->SetLoop(true);
    // 5 x 0.25 = 1.25 s on a clip of 1 s wraps to 0.25.
    runtime.StepFrames(5, 0.25);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.25f);
    source->Pause();
    runtime.StepFrames(2, 0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetTime(), 0.25f);
    // Goes on from the held 0.25, where Play would begin at 0.
    source->UnPause();
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.5f);
    source->Play(); // from the start again
    EXPECT_EQ(source->GetTime(), 0.0f);
    source->Stop();
    runtime.Step(0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, MixIsHeardThroughTheListenerOnly) {
    AudioSource* source = Source(Clip(1.0f, 0.5f));
    source->SetVolume(0.5f);
    runtime.Step(1.0 / 64); // exact in binary: 750 frames
    // 48000 frames a second / 64 = 750, each with two interleaved samples. The assertion must come
    // before the buffer is indexed.
    ASSERT_EQ(Audio::LastMix().size(), 2u * 750u);
    EXPECT_EQ(Audio::LastMix()[0], 0.0f); // no listener, no sound

    GameObject::Create("ears")->AddComponent<AudioListener>();
    runtime.Step(1.0 / 64);
    // Level 0.5 x volume 0.5, the same in both channels.
    for (float sample : Audio::LastMix()) EXPECT_FLOAT_EQ(sample, 0.25f);

    AudioListener::SetVolume(0.5f);
    source->PlayOneShot(Clip(0.5f, 0.5f), 0.5f);
    runtime.Step(1.0 / 64);
    // The clip gives 0.25; the one-shot gives level 0.5 x its scale 0.5 x the source's volume 0.5
    // = 0.125. The listener's 0.5 scales the sum to 0.1875.
    EXPECT_FLOAT_EQ(Audio::LastMix()[1], 0.5f * (0.25f + 0.125f));

    source->SetMute(true);
    runtime.Step(1.0 / 64);
    EXPECT_EQ(Audio::LastMix()[0], 0.0f);
    EXPECT_TRUE(source->IsPlaying()); // muted sources still play
}

TEST_F(AudioSourceTest, OneShotsPlayOnceBesideTheClip) {
    AudioSource* source = Source(Clip(2.0f), false);
    source->PlayOneShot(Clip(0.5f));
    // A one-shot alone counts as playing, but GetTime follows the clip, which was never started
    // and stays at 0.
    EXPECT_TRUE(source->IsPlaying());
    runtime.StepFrames(2, 0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* object = GameObject::Create("speaker");
    // Inactive while the component is added, so that the clip is already set when activation
    // starts it.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Clip(1.0f));
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    runtime.Step(0.25);
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(log.Contains("[AudioSource] cannot play a disabled source on speaker", LogLevel::Warning));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedClipOrSourceStopsQuietly) {
    AudioClip* clip = Clip(1.0f);
    AudioSource* source = Source(clip);
    AudioSource* gone = Source(clip);
    // Both sources are in the middle of the shared clip when one of them and then the clip are
    // destroyed; the other has to stop by itself.
    runtime.Step(0.25);
    Object::DestroyImmediate(gone->GetGameObject());
    Object::DestroyImmediate(clip);
    runtime.Step(0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioSourceTest, SettersClampAndRefuseNaN) {
    AudioSource* source = Source(Clip(1.0f), false);
    source->SetVolume(3);
    source->SetPitch(-9);
    source->SetSpatialBlend(2);
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Pitch(), -3.0f);
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    // NaN leaves the earlier value and logs one error for each setter; the clamped calls above log
    // none.
    source->SetVolume(std::nanf(""));
    source->SetPitch(std::nanf(""));
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Pitch(), -3.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);

    source->Play(); // backwards from the end
    // Pitch -3 for 0.1 s goes back 0.3 s from the end at 1.0.
    runtime.Step(0.1);
    EXPECT_NEAR(source->GetTime(), 0.7f, 1e-5f);
}

// A headless run that draws nothing mixes no samples, but its sounds play on in time as heard.
TEST(UnheardFramesTest, SoundsPlayOnWithoutBeingMixed) {
    RuntimeSettings settings;
    settings.drawHeadless = false;
    Runtime runtime(settings);
    LogCapture log;
    GameObject::Create("ears")->AddComponent<AudioListener>();
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // 500 samples at 1000 Hz last 0.5 s, which 32 steps of 1/64 s reach exactly; the one-shot ends
    // earlier, at 0.2 s.
    source->SetClip(AudioClip::Create("clip", std::vector<float>(500, 0.5f), 1, 1000));
    source->Play();
    source->PlayOneShot(AudioClip::Create("short", std::vector<float>(200, 0.5f), 1, 1000));
    runtime.Step(1.0 / 64);
    // The buffer keeps its full size and holds zeros, even with a listener in the scene.
    ASSERT_EQ(Audio::LastMix().size(), 2u * 750u);
    for (float sample : Audio::LastMix()) EXPECT_EQ(sample, 0.0f);
    EXPECT_FLOAT_EQ(source->GetTime(), 1.0f / 64);
    runtime.StepFrames(31, 1.0 / 64); // half a second in all: the clip has ended
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
