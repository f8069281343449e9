/*
 * Plays the game end to end on a temporary data folder and checks what the next run finds there.
 * Game wraps a Runtime and drives it with injected mouse input, from the main menu to the farm and
 * on to the map. Each test ends its first Game in an inner scope before starting a second on the
 * same folder, so carried things can only be back in place if the folder kept them. One test saves
 * by leaving the farm for the map, the other by quitting while on the farm.
 */
#include "content/content.h"
#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/render/camera.h"
#include "flow/save/save_on_quit.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace Engine;

// One run of the game on a data folder, driven as a child drives it: taps and the mouse.
class Game {
public:
    // The runtime member is built before this body runs, so content is registered and scene 0
    // loaded with the runtime already in place.
    explicit Game(const std::string& dataPath) : runtime(Settings(dataPath)) {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
    }

    bool ArriveIn(const std::string& scene) { return Farmyard::Testing::ArriveIn(runtime, scene); }
    bool ToTheFarm() { return Farmyard::Testing::FromTheMenuToTheFarm(runtime); }
    bool ToTheMap() { return Farmyard::Testing::FromTheFarmToTheMap(runtime); }
    // The mouse picks the thing up by its middle, carries it to `to` (world units) over half a
    // second and lets go; then the thing falls where it falls.
    void Carry(const char* name, Vector2 to) {
        // Both ends become screen points once, before the press. A view that scrolled during the
        // drag would shift where the thing lands in the world. `name` must be an object with a
        // Base2DActor, as the result is used unchecked.
        const Camera* camera = Camera::Main();
        const Vector2 from = GameObject::Find(name)->GetComponent<Veltra::Base2DActor>()->Center();
        const Vector3 start = camera->WorldToScreenPoint({from.x, from.y, 0});
        const Vector3 end = camera->WorldToScreenPoint({to.x, to.y, 0});
        InputInjector::MouseMove({start.x, start.y});
        runtime.Step();
        InputInjector::MouseDown(0, {start.x, start.y});
        runtime.Step();
        constexpr int kSteps = 30;
        // Starts at 1 because the pointer is already at the start: step 15 is halfway (t = 0.5)
        // and step 30 is exactly the end. Without the cast, integer division would keep t at 0
        // until the last step.
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            InputInjector::MouseMove({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            runtime.Step();
        }
        InputInjector::MouseUp(0, {end.x, end.y});
        runtime.StepSeconds(1.5);
    }
    // Gives the transform's position, not the Center() that Carry grabs, so compare it with other
    // results of Where.
    Vector2 Where(const char* name) const {
        const Vector3 at = GameObject::Find(name)->GetTransform()->Position();
        return {at.x, at.y};
    }

    // Declared before the runtime, so it is built first and destroyed last, and spans the
    // runtime's own start and end.
    LogCapture log;
    Runtime runtime;

private:
    static RuntimeSettings Settings(const std::string& dataPath) {
        RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
};

// Allows 0.05 units on each axis: for an expected x of -4.5, -4.46 passes and -4.44 fails.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

TEST(FarmRoadTest, WhatTheChildLeftOnTheFarmIsThereInTheNextRun) {
    Farmyard::Testing::TempFolder data("farmyard_road");
    Vector2 chickLeft, appleLeft, pearAtStart;
    {
        Game first(data.Path().string());
        ASSERT_TRUE(first.ArriveIn("MainMenu"));
        ASSERT_TRUE(first.ToTheFarm());
        pearAtStart = first.Where("Pear");
        const Vector2 chickAtStart = first.Where("Chick"), appleAtStart = first.Where("Apple");
        first.Carry("Chick", {-4.5f, 0});
        first.Carry("Apple", {6.0f, 0});
        chickLeft = first.Where("Chick");
        appleLeft = first.Where("Apple");
        // Proves the drag worked. A chick that never moved would also match in the second run,
        // simply by standing where the scene puts it.
        EXPECT_GT(std::abs(chickLeft.x - chickAtStart.x), 1.0f) << "the chick was carried";
        EXPECT_GT(std::abs(appleLeft.x - appleAtStart.x), 1.0f) << "the apple was carried";
        ASSERT_TRUE(first.ToTheMap()); // saving first
        EXPECT_EQ(first.log.CountLevel(LogLevel::Error), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(data.PathOf("slot0.dat")));

    Game second(data.Path().string());
    ASSERT_TRUE(second.ArriveIn("MainMenu"));
    ASSERT_TRUE(second.ToTheFarm());
    // A second of frames first, so a restored thing that fell or slid after loading would be
    // noticed.
    second.runtime.StepFrames(60);
    ExpectNear(second.Where("Chick"), chickLeft, "the chick");
    ExpectNear(second.Where("Apple"), appleLeft, "the apple");
    // What the child did not touch is where the scene puts it.
    ExpectNear(second.Where("Pear"), pearAtStart, "the pear");
    EXPECT_EQ(second.log.CountLevel(LogLevel::Error), 0);
}

TEST(FarmRoadTest, QuittingOnTheFarmSavesItWithinAFewFrames) {
    Farmyard::Testing::TempFolder data("farmyard_quit");
    Vector2 chickLeft;
    {
        Game first(data.Path().string());
        ASSERT_TRUE(first.ArriveIn("MainMenu"));
        ASSERT_TRUE(first.ToTheFarm());
        first.Carry("Chick", {5.5f, 0});
        chickLeft = first.Where("Chick");
        // Pausing saves nothing.
        const bool existed = std::filesystem::exists(data.PathOf("slot0.dat"));
        // The default time only fills the variable when there is no file; it is compared only if
        // `existed` is true.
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
        // Strictly below the limit, so a quit that used up all its allowed frames fails.
        EXPECT_LT(Time::FrameCount() - quitAt, Veltra::SaveOnQuit::kMaxQuitFrames);
        EXPECT_TRUE(first.log.Contains("[SaveOnQuit] saving the play area before the program ends"));
    }
    Game second(data.Path().string());
    ASSERT_TRUE(second.ArriveIn("MainMenu"));
    ASSERT_TRUE(second.ToTheFarm());
    ExpectNear(second.Where("Chick"), chickLeft, "the chick");

    // Quitting in a menu saves nothing.
    ASSERT_TRUE(second.ToTheMap());
    // Read after the map is reached, so the save made on leaving the farm is not mistaken for one
    // made by the quit.
    const auto written = std::filesystem::last_write_time(data.PathOf("slot0.dat"));
    second.log.Clear();
    Veltra::SaveOnQuit::QuitAndFinishSaving(second.runtime);
    EXPECT_FALSE(second.log.Contains("[SaveOnQuit]"));
    EXPECT_EQ(std::filesystem::last_write_time(data.PathOf("slot0.dat")), written);
}

} // namespace
