/*
 * Checks the registered sound sets by name and the length of their clips, then starts the game and
 * goes to the farm to see that its ambience is playing and that the active main camera belongs to
 * that scene. The sets come first because they need only the registration, not a loaded scene.
 */
#include "content/sounds.h"

#include "content/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/loading/loading_controller.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(ContentSoundsTest, EverySetLoadsItsClipsAndTheFarmPlaysItsAmbience) {
    Runtime runtime;
    // Capturing starts before the registration, so errors logged while the content registers are
    // counted too.
    LogCapture log;
    Farmyard::Content::RegisterAll();
    for (const char* name : {Farmyard::Content::kTouchSounds, Farmyard::Content::kPickedUpSounds,
                             Farmyard::Content::kDraggedSounds, Farmyard::Content::kPlacedSounds,
                             Farmyard::Content::kFarmAmbience, Farmyard::Content::kTVStaticSounds,
                             Farmyard::Content::kTVOnSounds, Farmyard::Content::kTVOffSounds,
                             Farmyard::Content::kTVCartoonSounds, Farmyard::Content::kTVWeatherSounds}) {
        SoundSet* set = Assets::Find<SoundSet>(name);
        ASSERT_NE(set, nullptr) << name;
        // An empty set would skip the loop below and pass with nothing checked.
        ASSERT_FALSE(set->clips.empty()) << name;
        for (const auto& clip : set->clips) {
            ASSERT_TRUE(clip) << name;
            EXPECT_GT(clip->Length(), 0.05f) << name;
            EXPECT_LT(clip->Length(), 5.0f) << name;
        }
    }
    // Counted before the first scene loads, so this covers the registration and the sets alone.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    Scenes::Load(0);
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(runtime));
    const SoundHandle ambience = SoundManager::AmbientSource();
    // The handle is tested before its source is used.
    ASSERT_TRUE(ambience);
    EXPECT_TRUE(ambience.Source()->IsPlaying());
    // A clip from anywhere in the set will do, so the test doesn't depend on which one was picked.
    EXPECT_TRUE(Assets::Find<SoundSet>(Farmyard::Content::kFarmAmbience)->Contains(ambience.Source()->GetClip()));
    MainCamera* camera = Assets::Find<MainCameraCollection>("MainCameras")->FirstActiveAndEnabled();
    ASSERT_NE(camera, nullptr);
    // An active camera left from an earlier scene would pass the null check but fail here.
    EXPECT_EQ(camera->GetGameObject()->GetScene().Name(), "Farm");
}

} // namespace
