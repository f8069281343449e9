// A looping clip stops after its limit of full lengths, once; a limit of 0 stops nothing.

#include "actors/presentation/looping_sound_limiter.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(LoopingSoundLimiterTest, ALoopStopsAfterItsLimitOfLengthsAndNoLimitStopsNothing) {
    Runtime runtime;
    LogCapture log;
    AudioClip* hum = AudioClip::Create("hum", std::vector<float>(11025, 0.1f), 1, 22050); // 0.5 s
    struct Case {
        int limit;
        bool playingAt09, playingAt11;
        int stops;
    };
    // With a limit of 2 the clip may play 2 x 0.5 = 1.0 s, so it still sounds at 0.9 s and is
    // silent at 1.1 s. With 0 it sounds at both times and the event is not raised.
    for (Case c : {Case{2, true, false, 1}, Case{0, true, true, 0}}) {
        GameObject* object = GameObject::Create("Radio");
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(hum);
        source->SetLoop(true);
        auto* limiter = object->AddComponent<LoopingSoundLimiter>();
        limiter->audioSource = source;
        limiter->playLimit = c.limit;
        int stops = 0;
        limiter->onStoppedAudio.Add([&] { ++stops; });
        source->Play();
        runtime.StepSeconds(0.9);
        EXPECT_EQ(source->IsPlaying(), c.playingAt09) << c.limit;
        runtime.StepSeconds(0.2);
        EXPECT_EQ(source->IsPlaying(), c.playingAt11) << c.limit;
        // Four more lengths pass, enough for a second stop to be counted if the event were raised
        // again after the first.
        runtime.StepSeconds(2);
        EXPECT_EQ(stops, c.stops) << c.limit;
        // Removed at once, so the next case does not run beside this radio and its limiter.
        Object::DestroyImmediate(object);
    }
}

} // namespace
