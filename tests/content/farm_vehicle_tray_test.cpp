// The farm's vehicle tray as a child plays it, across restarts of the program: what is left in
// it is in it at the next start, facing right; what is taken out stays on the farm.
#include "actors/drag/hoistel.h"
#include "actors/vehicles/vehicle.h"
#include "content/drive_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/unlock_utils.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/selection/object_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmScreen;
using Farmyard::Testing::TempFolder;
using Veltra::UI::VehicleSelection;

constexpr const char* kTractor = "so:farm.tractor";

// Open or closed.
VehicleSelection* Tray() { return FindObjectOfType<VehicleSelection>(true); }

// The vehicle tray's HUD button, and the time the tray takes to slide up.
void OpenTheTray(Runtime& runtime) {
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kVehiclesButton);
    runtime.StepFrames(30);
}

PlayArea* Farm() { return FindObjectOfType<PlayArea>(); }

Vehicle* InTray(const std::string& id) {
    for (const auto& item : Tray()->TrayItems())
        if (item->ID() == id) return dynamic_cast<Vehicle*>(item.Get());
    return nullptr;
}

// Out on the farm or in a tray, open or closed.
int CountOf(const std::string& id) {
    int count = 0;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>(true))
        if (actor->ID() == id) ++count;
    return count;
}

// The mouse picks `actor` up by its centre, carries it to the world point `to` and lets go.
void Carry(Runtime& runtime, Base2DActor* actor, Vector2 to) {
    const Vector2 from = actor->Center();
    InputInjector::MouseMove(FarmScreen(from));
    runtime.Step();
    InputInjector::MouseDown(0, FarmScreen(from));
    runtime.Step();
    for (int i = 1; i <= 30; ++i) {
        InputInjector::MouseMove(FarmScreen(Vector2::Lerp(from, to, i / 30.0f)));
        runtime.Step();
    }
    InputInjector::MouseUp(0, FarmScreen(to));
    runtime.StepSeconds(1.5);
}

// One start of the program on `data`, to the farm; `play` plays there, then it quits and saves.
void Start(const TempFolder& data, const std::function<void(Runtime&)>& play) {
    Farmyard::Testing::NextStart start(data.Path().string());
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(start.runtime));
    start.runtime.StepSeconds(1);
    play(start.runtime);
    EXPECT_TRUE(Veltra::SaveOnQuit::QuitAndFinishSaving(start.runtime));
    EXPECT_EQ(start.log.CountLevel(LogLevel::Error), 0);
}

// The session takes the tractor into the tray; the next start finds it there, facing right,
// and not on the farm. Taken out again, it stays on the farm at the start after.
TEST(FarmVehicleTrayTest, TheTractorLeftInTheTrayIsThereNextStart) {
    TempFolder data("farmyard_vehicle_tray");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("vehicle_tray.txt"), data);
        run.runtime.StepFrames(1100);
        ASSERT_EQ(Scenes::GetActive().Name(), "Farm");
        Vehicle* tractor = InTray(kTractor);
        ASSERT_NE(tractor, nullptr) << run.LogText();
        EXPECT_EQ(tractor->Direction(), 1);
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    const std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(data);
    EXPECT_TRUE(slot->GetChunk(std::string("actor:") + kTractor)->GetBool("in_selection"));

    Vector3 left;
    Start(data, [&](Runtime& runtime) {
        Vehicle* tractor = InTray(kTractor);
        ASSERT_NE(tractor, nullptr) << "the scene's tractor saved in the tray comes back to it";
        EXPECT_EQ(tractor->Direction(), 1);
        EXPECT_EQ(Farm()->FindActor(kTractor, true), nullptr);
        EXPECT_EQ(CountOf(kTractor), 1);
        OpenTheTray(runtime);
        Carry(runtime, tractor, {2.2f, -2});
        EXPECT_EQ(InTray(kTractor), nullptr);
        EXPECT_EQ(Farm()->FindActor(kTractor, true), tractor);
        left = tractor->GetTransform()->Position();
        EXPECT_NEAR(left.x, 2.2f, 0.5f);
    });
    Start(data, [&](Runtime&) {
        EXPECT_EQ(InTray(kTractor), nullptr);
        Base2DActor* tractor = Farm()->FindActor(kTractor, true);
        ASSERT_NE(tractor, nullptr);
        EXPECT_NEAR(tractor->GetTransform()->Position().x, left.x, 0.05f);
        EXPECT_NEAR(tractor->GetTransform()->Position().y, left.y, 0.05f);
    });
}

// The library's second tractor, once unlocked, is made into the tray at each start while it is
// left there; taken out, it is restored on the farm instead. Back in the tray it faces right,
// though the farm saved it facing left.
TEST(FarmVehicleTrayTest, AnUnlockedLibraryVehicleComesBackWhereItWasLeft) {
    TempFolder data("farmyard_vehicle_tray_twin");
    const std::string twin = Farmyard::Content::kTractorTwinId;
    Start(data, [&](Runtime&) {
        EXPECT_EQ(CountOf(twin), 0) << "locked, it is not offered";
        UnlockUtils::SetUnlocked(std::string("unlocks.vehicles.") + twin);
    });
    Start(data, [&](Runtime& runtime) {
        Vehicle* made = InTray(twin);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Direction(), 1);
        OpenTheTray(runtime);
        Carry(runtime, made, {4, -2});
        EXPECT_EQ(Farm()->FindActor(twin, true), made);
        made->Orientate(false);
    });
    Start(data, [&](Runtime& runtime) {
        EXPECT_EQ(InTray(twin), nullptr);
        EXPECT_EQ(CountOf(twin), 1);
        auto* out = dynamic_cast<Vehicle*>(Farm()->FindActor(twin, true));
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(out->GetTransform()->Position().x, 4, 0.5f);
        EXPECT_EQ(out->Direction(), -1);
        OpenTheTray(runtime);
        Carry(runtime, out, {2, -3.4f});
        EXPECT_EQ(InTray(twin), out);
    });
    Start(data, [&](Runtime&) {
        Vehicle* made = InTray(twin);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Direction(), 1);
        EXPECT_EQ(CountOf(twin), 1);
    });
}

} // namespace
