#include "content/content.h"
#include "content/leave_on_key.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/render/camera.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_on_quit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Engine;
using Farmyard::Content::LeaveOnKey;

// One run of the game on a data folder, driven as a child drives it: keys and a finger.
class Game {
public:
    explicit Game(const std::string& dataPath) : runtime(Settings(dataPath)) {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
    }

    // Frames until `scene` is up and nothing loads any more.
    bool ArriveIn(const std::string& scene, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            runtime.Step();
            const bool idle = Veltra::Loading::LoadingController::Exists() &&
                              !Veltra::Loading::LoadingController::Instance()->IsLoading();
            if (idle && Scenes::GetActive().Name() == scene) return true;
        }
        return false;
    }
    void PressLeaveKey() {
        InputInjector::KeyDown(LeaveOnKey::kKey);
        runtime.Step();
        InputInjector::KeyUp(LeaveOnKey::kKey);
        runtime.Step();
    }
    // A finger on the object's middle, moved to `to` (world units) over half a second, let go.
    void Drag(const char* name, Vector2 to) {
        const Camera* camera = Camera::Main();
        const Vector3 from = GameObject::Find(name)->GetTransform()->Position();
        const Vector3 start = camera->WorldToScreenPoint(from);
        const Vector3 end = camera->WorldToScreenPoint({to.x, to.y, from.z});
        InputInjector::TouchDown(0, {start.x, start.y});
        runtime.Step();
        constexpr int kSteps = 30;
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            InputInjector::TouchMove(0, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            runtime.Step();
        }
        runtime.StepFrames(10);
        InputInjector::TouchUp(0, {end.x, end.y});
        runtime.StepFrames(60);
    }
    Vector2 Where(const char* name) const {
        const Vector3 at = GameObject::Find(name)->GetTransform()->Position();
        return {at.x, at.y};
    }

    LogCapture log;
    Runtime runtime;

private:
    static RuntimeSettings Settings(const std::string& dataPath) {
        RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

TEST(FarmRoadTest, WhatTheChildLeftOnTheFarmIsThereInTheNextRun) {
    Farmyard::Testing::TempFolder data("farmyard_road");
    const Vector2 cowLeft{-7.0f, 2.0f}, henLeft{2.0f, 1.5f};
    {
        Game first(data.Path().string());
        ASSERT_TRUE(first.ArriveIn("MainMenu"));
        first.PressLeaveKey();
        ASSERT_TRUE(first.ArriveIn("Farm"));
        first.Drag("Cow", cowLeft);
        first.Drag("Hen", henLeft);
        ExpectNear(first.Where("Cow"), cowLeft, "the cow where the finger let go");
        first.PressLeaveKey(); // back to the menu, saving first
        ASSERT_TRUE(first.ArriveIn("MainMenu"));
        EXPECT_EQ(first.log.CountLevel(LogLevel::Error), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(data.PathOf("slot0.dat")));

    Game second(data.Path().string());
    ASSERT_TRUE(second.ArriveIn("MainMenu"));
    second.PressLeaveKey();
    ASSERT_TRUE(second.ArriveIn("Farm"));
    second.runtime.StepFrames(60);
    ExpectNear(second.Where("Cow"), cowLeft, "the cow");
    ExpectNear(second.Where("Hen"), henLeft, "the hen");
    // What the child did not touch is where the scene puts it.
    ExpectNear(second.Where("Pig"), {-4.5f, -2.6f}, "the pig");
    EXPECT_EQ(second.log.CountLevel(LogLevel::Error), 0);
}

TEST(FarmRoadTest, QuittingOnTheFarmSavesItWithinAFewFrames) {
    Farmyard::Testing::TempFolder data("farmyard_quit");
    const Vector2 sheepLeft{-2.5f, 2.5f};
    {
        Game first(data.Path().string());
        ASSERT_TRUE(first.ArriveIn("MainMenu"));
        first.PressLeaveKey();
        ASSERT_TRUE(first.ArriveIn("Farm"));
        first.Drag("Sheep", sheepLeft);
        // Pausing saves nothing.
        const bool existed = std::filesystem::exists(data.PathOf("slot0.dat"));
        const auto before = existed ? std::filesystem::last_write_time(data.PathOf("slot0.dat"))
                                    : std::filesystem::file_time_type();
        first.runtime.SetFocus(false);
        first.runtime.StepFrames(30);
        first.runtime.SetFocus(true);
        EXPECT_EQ(std::filesystem::exists(data.PathOf("slot0.dat")), existed);
        if (existed) {
            EXPECT_EQ(std::filesystem::last_write_time(data.PathOf("slot0.dat")), before);
        }
        // The window closes, or a headless run reaches its frame limit.
        const std::int64_t quitAt = Time::FrameCount();
        Veltra::SaveOnQuit::QuitAndFinishSaving(first.runtime);
        EXPECT_LT(Time::FrameCount() - quitAt, Veltra::SaveOnQuit::kMaxQuitFrames);
        EXPECT_TRUE(first.log.Contains("[SaveOnQuit] saving the play area before the program ends"));
    }
    Game second(data.Path().string());
    ASSERT_TRUE(second.ArriveIn("MainMenu"));
    second.PressLeaveKey();
    ASSERT_TRUE(second.ArriveIn("Farm"));
    ExpectNear(second.Where("Sheep"), sheepLeft, "the sheep");

    // Quitting in a menu saves nothing.
    second.PressLeaveKey();
    ASSERT_TRUE(second.ArriveIn("MainMenu"));
    const auto written = std::filesystem::last_write_time(data.PathOf("slot0.dat"));
    second.log.Clear();
    Veltra::SaveOnQuit::QuitAndFinishSaving(second.runtime);
    EXPECT_FALSE(second.log.Contains("[SaveOnQuit]"));
    EXPECT_EQ(std::filesystem::last_write_time(data.PathOf("slot0.dat")), written);
}

} // namespace
