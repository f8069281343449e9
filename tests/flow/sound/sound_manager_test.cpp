/*
 * Checks how SoundManager plays sounds through pooled audio sources: limits on copies, ambient
 * cross-fades, volume by distance, and clean-up on a scene change. Playing returns a SoundHandle,
 * which turns false once its source has gone back to the pool, even if that source is then handed
 * out for another sound. Time moves only through runtime.Step, so the tests choose the frame in
 * which a clip ends, a fade advances or a finished source is swept. Ambient tracks are kept apart
 * from the other sounds and are not part of ActiveSourceCount.
 */
#include "flow/sound/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/camera/main_camera.h"
#include "flow/sound/imitate_3d_sound.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Every test gets a fresh fixture, so no sound or log line carries over. The runtime is declared
// first and therefore outlives the log capture.
class SoundManagerTest : public ::testing::Test {
protected:
    // One channel at 100 samples a second: 0.5 seconds make 50 samples, and the default makes 100.
    AudioClip* Clip(const std::string& name, float seconds = 1.0f) {
        return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 100), 0.5f), 1, 100);
    }
    // The default limit of -1 means that copies are not limited.
    SoundSet* Set(const std::string& name, std::vector<AudioClip*> clips, bool looping = false, int limit = -1) {
        auto* set = Assets::Create<SoundSet>(name);
        for (AudioClip* clip : clips) set->clips.emplace_back(clip);
        set->looping = looping;
        set->maxConsecutivePlaying = limit;
        return set;
    }
    // A dead handle gives -1, so it cannot be mistaken for a sound that is playing at volume 0.
    static float VolumeOf(const SoundHandle& handle) { return handle.Source() ? handle.Source()->Volume() : -1.0f; }

    Runtime runtime;
    LogCapture log;
};

TEST_F(SoundManagerTest, LimitOnCopiesOfOneClip) {
    struct Case {
        int limit;
        int playing;
        bool plays;
    };
    // A play is refused when the copies already playing reach the limit, so {2, 1} plays and {2,
    // 2} does not. A limit of 0 acts like 1: the first copy still plays and the second is refused.
    const Case cases[] = {{-1, 4, true}, {0, 0, true}, {0, 1, false}, {1, 0, true},
                          {1, 1, false}, {2, 1, true}, {2, 2, false}, {3, 2, true}};
    for (const Case& c : cases) {
        // A new clip for each row keeps sounds left over from earlier rows out of the count.
        AudioClip* moo = Clip("moo");
        SoundSet* set = Set("moos", {moo}, false, c.limit);
        std::vector<SoundHandle> copies;
        // The copies are started from the clip and not from the set, which shows that the limit
        // counts the clip however it was started.
        for (int i = 0; i < c.playing; ++i) copies.push_back(SoundManager::PlaySound(moo, false, 1));
        SoundManager::PlaySound(Clip("other"), false, 1); // another clip never counts
        EXPECT_EQ(static_cast<bool>(SoundManager::PlaySound(set)), c.plays)
            << "limit " << c.limit << " with " << c.playing << " playing";
        for (const SoundHandle& copy : copies) SoundManager::ReturnAudioSource(copy);
    }
}

TEST_F(SoundManagerTest, RefusedPlaySucceedsOnceACopyEndedAndWasSwept) {
    // Both clips last 1 s and start at 0 and 0.5. At 1.0 the first has ended but still holds its
    // place, so the play is refused. At 1.1 it has been swept while the second runs on until 1.5,
    // which leaves one active source and room for another.
    SoundSet* set = Set("clucks", {Clip("cluck", 1.0f)}, false, 2);
    ASSERT_TRUE(SoundManager::PlaySound(set));
    runtime.Step(0.5);
    ASSERT_TRUE(SoundManager::PlaySound(set));
    EXPECT_FALSE(SoundManager::PlaySound(set));
    runtime.Step(0.5); // the first copy ends at the end of this frame
    EXPECT_FALSE(SoundManager::PlaySound(set));
    runtime.Step(0.1); // and the late sweep returns it
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 1);
    EXPECT_TRUE(SoundManager::PlaySound(set));
}

TEST_F(SoundManagerTest, ClipPicks) {
    SoundSet* three = Set("three", {Clip("a"), Clip("b"), Clip("c")});
    AudioClip* last = three->GetClip();
    // Picks are checked in pairs because a set with several clips must not give the same one twice
    // in a row; over 200 picks a plain random choice among three would almost surely repeat.
    for (int i = 0; i < 200; ++i) {
        AudioClip* next = three->GetClip();
        ASSERT_NE(next, last);
        last = next;
    }
    AudioClip* only = Clip("only");
    SoundSet* one = Set("one", {only});
    // With a single clip the rule against repeats has to give way, or there would be nothing to
    // play.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(one->GetClip(), only);

    SoundSet* empty = Set("silence", {});
    // Plain, spatial and ambient plays all answer an empty set with a false handle, and none of
    // them keeps a source in use.
    EXPECT_FALSE(SoundManager::PlaySound(empty));
    EXPECT_FALSE(SoundManager::PlaySpatialSound(empty, 0, 5, 10));
    EXPECT_FALSE(SoundManager::PlayAmbientLoopingSound(Set("quiet loop", {}, true)));
    EXPECT_TRUE(log.Contains("[SoundSet] silence has no clips to play", LogLevel::Warning));
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 0);
}

// Frames of 0.5 s: the fades step at the end of each frame.
TEST_F(SoundManagerTest, AmbientTracksCrossFadeOverTwoSeconds) {
    const SoundHandle first = SoundManager::PlayAmbientLoopingSound(Set("birds", {Clip("birds")}, true));
    ASSERT_TRUE(first);
    EXPECT_EQ(VolumeOf(first), 0.0f);
    // The volume rises by 0.5 a second and is capped at 0.75, so it is full after 1.5 s and the
    // fourth frame changes nothing.
    for (float expected : {0.25f, 0.5f, 0.75f, 0.75f}) {
        runtime.Step(0.5);
        EXPECT_FLOAT_EQ(VolumeOf(first), expected);
    }

    const SoundHandle second = SoundManager::PlayAmbientLoopingSound(Set("wind", {Clip("wind")}, true));
    EXPECT_EQ(SoundManager::AmbientSource(), second);
    EXPECT_EQ(SoundManager::FadingOutAmbientSource(), first);
    EXPECT_EQ(VolumeOf(second), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(first), 0.75f);
    struct Step {
        float in, out;
    };
    // The old track falls from 0.75 in proportion to the 2 s: after 0.5 s it is at 0.75 * (1 -
    // 0.25) = 0.5625. It is still audible at 1.5 s, when the new one has reached full volume.
    for (Step step : {Step{0.25f, 0.5625f}, Step{0.5f, 0.375f}, Step{0.75f, 0.1875f}}) {
        runtime.Step(0.5);
        EXPECT_FLOAT_EQ(VolumeOf(second), step.in);
        EXPECT_FLOAT_EQ(VolumeOf(first), step.out);
    }
    // Counted before the last fade frame, so that the one source coming back shows as exactly one
    // more.
    const int idle = SoundManager::CachedSourceCount();
    runtime.Step(0.5); // 2 s: the old track goes back to the pool
    EXPECT_FALSE(first);
    EXPECT_FALSE(SoundManager::FadingOutAmbientSource());
    EXPECT_EQ(SoundManager::CachedSourceCount(), idle + 1);
    EXPECT_FLOAT_EQ(VolumeOf(second), 0.75f);
    EXPECT_TRUE(second.Source()->IsPlaying());
}

TEST_F(SoundManagerTest, AmbientRepeatsAndQuickChanges) {
    SoundSet* birds = Set("birds", {Clip("birds")}, true);
    const SoundHandle first = SoundManager::PlayAmbientLoopingSound(birds);
    runtime.Step(0.5);
    // Asking for the ambient set that already plays returns the same handle and leaves its fade at
    // 0.25 instead of starting again from 0.
    EXPECT_EQ(SoundManager::PlayAmbientLoopingSound(birds), first);
    EXPECT_FALSE(SoundManager::FadingOutAmbientSource());
    EXPECT_FLOAT_EQ(VolumeOf(first), 0.25f);

    const SoundHandle second = SoundManager::PlayAmbientLoopingSound(Set("wind", {Clip("wind")}, true));
    runtime.Step(0.5);
    // Only one track can be fading out. The wind takes that place from the birds, which are cut
    // off after 0.5 s of their fade.
    const SoundHandle third = SoundManager::PlayAmbientLoopingSound(Set("rain", {Clip("rain")}, true));
    EXPECT_FALSE(first); // within the 2 s: back to the pool at once
    EXPECT_EQ(SoundManager::FadingOutAmbientSource(), second);
    EXPECT_EQ(SoundManager::AmbientSource(), third);

    SoundManager::PauseAmbientLoopingSound();
    runtime.Step(0.25);
    EXPECT_FALSE(third.Source()->IsPlaying());
    // Taken after a paused frame; the later check allows only the 0.25 s after resuming, so
    // playback goes on from where it stopped.
    const float pausedAt = third.Source()->GetTime();
    SoundManager::ResumeAmbientLoopingSound();
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(third.Source()->GetTime(), pausedAt + 0.25f);

    // A set that does not loop is still played, but as an ordinary sound: the rain stays the
    // ambient track and the bell is the one active source.
    const SoundHandle once = SoundManager::PlayAmbientLoopingSound(Set("bell", {Clip("bell")}));
    EXPECT_TRUE(log.Contains("Not playing sound set bell as an ambient track. Set must be looping", LogLevel::Warning));
    EXPECT_TRUE(once);
    EXPECT_EQ(SoundManager::AmbientSource(), third);
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 1);
}

TEST_F(SoundManagerTest, AStaleHandleNeverStopsTheSoundThatNowOwnsItsSource) {
    const SoundHandle early = SoundManager::PlaySound(Clip("moo", 0.5f), false, 1);
    Engine::AudioSource* source = early.Source();
    // The 0.5 s clip ends in the first frame and its source is swept in the second, so one frame
    // would not be enough for reuse.
    runtime.StepFrames(2, 0.5); // ends, then is swept back to the pool
    EXPECT_FALSE(early);
    const SoundHandle later = SoundManager::PlaySound(Clip("baa"), true, 1);
    ASSERT_EQ(later.Source(), source); // the pool hands the same source out again
    // A handle stands for one play and not for the source, so returning the old one must leave the
    // new sound alone.
    SoundManager::ReturnAudioSource(early);
    EXPECT_TRUE(later.Source()->IsPlaying());
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 1);

    SoundManager::ReturnAudioSource(later);
    EXPECT_FALSE(later);
    EXPECT_FALSE(source->IsPlaying());
    // A source waiting in the pool has its game object switched off.
    EXPECT_FALSE(source->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 0);
}

TEST_F(SoundManagerTest, SpatialVolumeFollowsTheMainCamera) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<MainCamera>();
    SoundSet* set = Set("tractor", {Clip("engine", 10)}, true);
    struct Case {
        float distance, volume;
    };
    // The volume is full up to 5 and then falls to 0 over the next 10: at a distance of 10 it is 1
    // - (10 - 5) / 10 = 0.5, and from 15 on it is 0. The distances are along x alone; the camera's
    // y of 3 and z of -10 do not enter into them.
    for (Case c : {Case{4, 1}, Case{10, 0.5f}, Case{15, 0}, Case{40, 0}}) {
        cameraObject->GetTransform()->SetPosition({100, 3, -10});
        const SoundHandle sound = SoundManager::PlaySpatialSound(set, 100 - c.distance, 5, 10);
        runtime.Step();
        EXPECT_FLOAT_EQ(VolumeOf(sound), c.volume) << "at " << c.distance;
        SoundManager::ReturnAudioSource(sound);
    }
    // The camera moving away lowers a sound that plays on.
    const SoundHandle sound = SoundManager::PlaySpatialSound(set, 100, 5, 10);
    runtime.Step();
    cameraObject->GetTransform()->SetPosition({110, 3, -10});
    runtime.Step();
    EXPECT_FLOAT_EQ(VolumeOf(sound), 0.5f);
    // A source back from a spatial sound plays a plain one unattenuated.
    Engine::AudioSource* source = sound.Source();
    SoundManager::ReturnAudioSource(sound);
    const SoundHandle plain = SoundManager::PlaySound(set);
    ASSERT_EQ(plain.Source(), source);
    // The component that lowers the volume must be gone from the source; if it stayed, the plain
    // sound would be attenuated too, with the camera now 10 away from the old position.
    EXPECT_EQ(source->GetComponent<Imitate3DSound>(), nullptr);
    runtime.Step();
    EXPECT_FLOAT_EQ(VolumeOf(plain), 1.0f);
}

TEST_F(SoundManagerTest, WithoutAMainCameraASpatialSoundKeepsItsVolume) {
    const SoundHandle sound = SoundManager::PlaySpatialSound(Set("hen", {Clip("hen", 10)}), 500, 5, 10);
    runtime.StepFrames(3);
    // With no camera to measure from, the sound stays at full volume even at 500, and this is not
    // treated as an error.
    EXPECT_FLOAT_EQ(VolumeOf(sound), 1.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    // A camera that arrives later is found.
    GameObject::Create("Main Camera")->AddComponent<MainCamera>();
    runtime.Step();
    EXPECT_FLOAT_EQ(VolumeOf(sound), 0.0f);
}

TEST_F(SoundManagerTest, ASceneChangeStopsLoopsOnlyAndLeavesOneListener) {
    // Both scenes bring a listener of their own, so each load would leave one too many beside the
    // manager's.
    Scenes::Register({"Meadow", -1, [](Scene) { GameObject::Create("ears")->AddComponent<AudioListener>(); }});
    Scenes::Register({"Barn", -1, [](Scene) { GameObject::Create("ears")->AddComponent<AudioListener>(); }});
    Scenes::Load("Meadow");
    runtime.Step();
    const SoundHandle loop = SoundManager::PlaySound(Set("hum", {Clip("hum")}, true));
    const SoundHandle once = SoundManager::PlaySound(Set("bell", {Clip("bell", 10)}));
    const SoundHandle ambient = SoundManager::PlayAmbientLoopingSound(Set("birds", {Clip("birds")}, true));
    runtime.Step();
    EXPECT_EQ(FindObjectsOfType<AudioListener>().size(), 1u);

    Scenes::Load("Barn");
    runtime.StepFrames(2);
    // Of the three sounds only the ordinary loop ends. The one-shot may finish, and the ambient
    // track plays on although it loops as well.
    EXPECT_FALSE(loop);
    EXPECT_TRUE(once.Source()->IsPlaying());
    EXPECT_TRUE(ambient.Source()->IsPlaying());
    const auto listeners = FindObjectsOfType<AudioListener>();
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0]->GetGameObject()->GetName(), "SoundManager");
}

TEST_F(SoundManagerTest, HelperEndsItsOwnSoundOfTheSameSet) {
    SoundSet* squeaks = Set("squeaks", {Clip("squeak", 10)});
    auto* helper = GameObject::Create("gate")->AddComponent<PlaySoundSetHelper>();
    helper->PlaySoundSet(squeaks);
    const SoundHandle first = helper->currentSource;
    // Playing the set again must first end the helper's earlier sound; otherwise two copies would
    // be active.
    helper->PlaySoundSet(squeaks);
    EXPECT_FALSE(first);
    EXPECT_TRUE(helper->currentSource);
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 1);

    // Switching to an ambient set also ends the squeak, so no ordinary source stays active and the
    // helper now holds the ambient handle.
    helper->PlayAmbientSoundSet(Set("wind", {Clip("wind")}, true));
    EXPECT_EQ(helper->currentSource, SoundManager::AmbientSource());
    EXPECT_EQ(SoundManager::ActiveSourceCount(), 0);
    helper->EndSoundSet();
    EXPECT_FALSE(SoundManager::AmbientSource());
    EXPECT_FALSE(helper->currentSource);
}

} // namespace
