/*
 * Injected touches start a recording on the farm and then try to leave by the home button, which
 * takes two answers: one about leaving, then one about the recording. The test first answers No to
 * the second and checks that farm and recording go on, then answers Yes and waits for the farm to
 * be left. The files in the data folder show what was kept.
 */
#include "tests/content/farm_world.h"

#include "engine/app/application.h"
#include "engine/input/input_injector.h"
#include "media/recording/scene_recording.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace Engine;
using Farmyard::Testing::FarmWorld;
using Farmyard::Testing::kFarmHome;
using Farmyard::Testing::kFarmYes;
using Farmyard::Testing::kFarmNo;
using Veltra::RecordingStates;
using Veltra::SceneRecording;

// The screen point of the record button.
constexpr Vector2 kRecord{1190, 660};

class RecordingUITest : public FarmWorld {
protected:
    // The finger rests for 3.2 seconds of stepped time before it lifts, and three more frames run
    // before the caller reads the recorder's state.
    void HoldRecord() {
        InputInjector::TouchDown(0, kRecord);
        runtime.StepSeconds(3.2);
        InputInjector::TouchUp(0, kRecord);
        runtime.StepFrames(3);
    }
    // Looks at the data folder itself, not its subfolders; the extension is compared with its dot,
    // as in ".mp4".
    static int Saved(const char* extension) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Application::PersistentDataPath()))
            if (entry.path().extension() == extension) ++count;
        return count;
    }
};

TEST_F(RecordingUITest, LeavingWhileRecordingAsksAndYesKeepsTheVideoBeforeTheMenu) {
    ASSERT_TRUE(InFarm());
    HoldRecord();
    SceneRecording* recorder = SceneRecording::Instance();
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->State(), RecordingStates::Recording);
    runtime.StepSeconds(1.0);

    // No to the recording question: the farm stays and goes on recording.
    Tap(kFarmHome);
    Tap(kFarmYes);
    // The first Yes only agrees to leave; half a second passes so that the next tap meets the
    // recording question.
    runtime.StepSeconds(0.5);
    Tap(kFarmNo);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(InFarm());
    EXPECT_EQ(recorder->State(), RecordingStates::Recording);

    Tap(kFarmHome);
    Tap(kFarmYes);
    runtime.StepSeconds(0.5);
    Tap(kFarmYes);
    // Each pass also sleeps a millisecond of real time, as stepped frames alone give work outside
    // the game clock little time to finish. After 600 passes the wait ends, and the scene check
    // below fails instead of hanging.
    for (int i = 0; i < 600 && Engine::Scenes::GetActive().Name() == "Farm"; ++i) {
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(Engine::Scenes::GetActive().Name(), "Farm");
    EXPECT_EQ(Saved(".mp4"), 1);
    EXPECT_EQ(Saved(".jpg"), 1);
    EXPECT_FALSE(log.Contains("[SceneRecording]", LogLevel::Error));
}

} // namespace
