// The drive scene, opened by V on the main menu as the `--input` session drive_scene.txt does:
// the tractor stands stationary at its spawn point; holding the right button drives it right
// while the ground and both landscape layers scroll past, letting go runs it down, and the
// driver button seats the character chosen in the driver popup. Home leads back to the menu.

#include "abilities/controllers/player_controller.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/movement_animator.h"
#include "actors/vehicles/drive_vehicle_area.h"
#include "actors/vehicles/vehicle.h"
#include "content/drive_scene.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/material.h"
#include "engine/render/texture_offset.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/layers/driver_popup_ui.h"
#include "ui/menus/drive_menu_ui.h"
#include "ui/popups/popup_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ArriveIn;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TapAt;
using Farmyard::Testing::TempFolder;
using Veltra::UI::DriveMenuUI;
using Veltra::UI::DriverPopupUI;

// Frames of the session.
constexpr int kRightHeld = 600;
// Held from 600 to 660, the button is down for 60 frames, just enough to reach full speed.
constexpr int kRightLetGo = 660;
constexpr int kDriverChosen = 812;

// Null when there is no area and also when there are several, so a scene loaded twice fails the
// test instead of being measured on one of its areas.
DriveVehicleArea* TheArea() {
    const std::vector<DriveVehicleArea*> areas = FindObjectsOfType<DriveVehicleArea>();
    return areas.size() == 1 ? areas.front() : nullptr;
}

// A layer without a transform gives 0 and keeps its place, so index 0 stays the hills and index 1
// the trees.
std::vector<float> LayerPositions(const DriveVehicleArea& area) {
    std::vector<float> x;
    for (const ParallaxingBackground& layer : area.ParallaxBackgrounds())
        x.push_back(layer.BackgroundTransform ? layer.BackgroundTransform->LocalPosition().x : 0);
    return x;
}

// The ground itself does not move; it scrolls by shifting its texture, so this offset is the
// measure of how far the tractor has driven.
float GroundOffset(DriveVehicleArea& area) { return GetTextureOffset(*area.BackgroundRenderer()->GetMaterial(), "_MainTex").x; }

void StepTo(SessionRun& program, int frame) {
    while (static_cast<int>(Time::FrameCount()) < frame) program.runtime.Step();
}

// Active in the hierarchy, so an object under a hidden parent counts as not shown; so does null.
bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
bool Shown(const Component* component) { return component && Shown(component->GetGameObject()); }

// The drive scene up, its tractor made; false with a failure when it is not.
struct DriveScene {
    DriveVehicleArea* area = nullptr;
    Vehicle* tractor = nullptr;
    DriveMenuUI* menu = nullptr;

    // An ASSERT cannot be used in a constructor, so failures are recorded with EXPECT and the
    // fields stay null. A test has to check Ready() before it uses them.
    explicit DriveScene(SessionRun& program) {
        EXPECT_TRUE(ArriveIn(program.runtime, Farmyard::Content::kDriveSceneName, kRightHeld - 1));
        area = TheArea();
        if (!area) return;
        // The area can be there before its vehicle is, so frames are stepped until the tractor has
        // been made.
        EXPECT_TRUE(Farmyard::Testing::StepUntil(program.runtime, [&] { return area->Vehicle() != nullptr; }));
        tractor = area->Vehicle();
        menu = FindObjectOfType<DriveMenuUI>();
    }
    bool Ready() const { return area && tractor && menu; }
};

// The vet was on the farm before: its chunk says where it stood in the character tray.
void SeedSlot(const TempFolder& data) {
    auto slot = std::make_shared<StorageContainer>();
    slot->GetChunk("__game_mode")->SetString("version", "1.0.0");
    // The 7 has no meaning beyond being recognisable: the driver test looks for it on the seated
    // vet to prove that the chunk was read.
    slot->GetChunk("actor:vet")->SetInt("selection_index", 7);
    ASSERT_TRUE(SlotFile::Write(*slot, data.PathOf("slot0.dat")));
}

TEST(DriveSceneTest, HoldingRightDrivesTheTractorThatWayAndLettingGoRunsItDown) {
    TempFolder data("farmyard_drive_scene");
    SessionRun program(SeedSession("drive_scene.txt"), data);
    DriveScene drive(program);
    ASSERT_TRUE(drive.Ready());
    Vehicle* tractor = drive.tractor;
    EXPECT_EQ(tractor->GetTransform()->Parent(), drive.area->VehicleSpawnPoint());
    EXPECT_TRUE(tractor->Draggable()->isStationery);
    ASSERT_EQ(tractor->movementAnimators.size(), 2u);
    Transform* wheel = tractor->movementAnimators.front()->GetTransform();
    ASSERT_EQ(drive.area->ParallaxBackgrounds().size(), 2u);
    // Frame 599, the last before the button goes down, gives the standing state that the later
    // values are compared with.
    StepTo(program, kRightHeld - 1);
    EXPECT_FALSE(Shown(tractor->steam.Get())) << "standing still";
    EXPECT_EQ(GroundOffset(*drive.area), 0);

    // Half a second in: half speed, facing right, steam up, the wheels turning.
    const Quaternion wheelBefore = wheel->LocalRotation();
    // Taken before the button is pressed, since the checks below are on changes and not on
    // absolute positions.
    const std::vector<float> layersBefore = LayerPositions(*drive.area);
    const Vector3 tractorBefore = tractor->GetTransform()->Position();
    StepTo(program, kRightHeld + 30);
    EXPECT_TRUE(drive.menu->Accelerating());
    // Speed builds up evenly over 60 frames, so 30 frames give 30 / 60 = 0.5. The tolerance of
    // 0.02 leaves room for one frame, about 0.017, either way.
    EXPECT_NEAR(drive.menu->Acceleration(), 0.5f, 0.02f);
    EXPECT_EQ(tractor->Direction(), 1);
    EXPECT_TRUE(Shown(tractor->steam.Get()));
    EXPECT_NE(wheel->LocalRotation(), wheelBefore) << "the wheels turn";
    EXPECT_GT(GroundOffset(*drive.area), 0) << "the ground scrolls";
    const std::vector<float> layersAfter = LayerPositions(*drive.area);
    EXPECT_LT(layersAfter[0], layersBefore[0]) << "the hills slide left past a tractor facing right";
    // Both changes are negative, so the smaller one is the faster: if the hills went by -0.2, the
    // trees would have to go by something like -0.4.
    EXPECT_LT(layersAfter[1] - layersBefore[1], layersAfter[0] - layersBefore[0]) << "the trees faster";
    EXPECT_FLOAT_EQ(tractor->GetTransform()->Position().x, tractorBefore.x) << "on the spot";

    // Let go at full speed: steam off at once, the ground runs down over a second.
    StepTo(program, kRightLetGo + 1);
    EXPECT_FALSE(drive.menu->Accelerating());
    // One frame after the release the speed has dropped by about 1 / 60 at most, to some 0.98, so
    // it runs down instead of being cut off.
    EXPECT_GT(drive.menu->Acceleration(), 0.95f);
    EXPECT_FALSE(Shown(tractor->steam.Get()));
    StepTo(program, kRightLetGo + 30);
    EXPECT_NEAR(drive.menu->Acceleration(), 0.5f, 0.03f);
    const float slowing = GroundOffset(*drive.area);
    // The run-down takes 60 frames; two more let it reach exactly 0.
    StepTo(program, kRightLetGo + 62);
    EXPECT_EQ(drive.menu->Acceleration(), 0);
    const float stopped = GroundOffset(*drive.area);
    EXPECT_GT(stopped, slowing) << "still sliding while it runs down";
    program.runtime.StepFrames(5);
    // Exact equality is meant: at speed 0 even the smallest drift over five frames is a failure.
    EXPECT_EQ(GroundOffset(*drive.area), stopped) << "and still once it has";
    EXPECT_EQ(FindObjectsOfType<PlayerController>().size(), 1u);
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

TEST(DriveSceneTest, LeftWhileRightIsHeldTurnsAtOnceAndKeepsTheSpeed) {
    TempFolder data("farmyard_drive_turn");
    SessionRun program("370 key V down\n372 key V up\n", data);
    DriveScene drive(program);
    ASSERT_TRUE(drive.Ready());
    // The menu's handlers are called directly from here on; the session does no more than open the
    // scene with V.
    drive.menu->RightDown();
    program.runtime.StepFrames(30);
    const float speed = drive.menu->Acceleration();
    const float offset = GroundOffset(*drive.area);
    drive.menu->LeftDown();
    // Checked before the next step, so the turn has to happen within the call itself.
    EXPECT_EQ(drive.tractor->Direction(), -1);
    program.runtime.Step();
    // The speed carries no sign. Turning neither resets nor lowers it; the direction alone decides
    // which way the ground goes.
    EXPECT_GT(drive.menu->Acceleration(), speed) << "still building up";
    EXPECT_LT(GroundOffset(*drive.area), offset) << "the ground turns back at once";
    drive.menu->RightUp();
    // After about 31 frames of building up, the speed needs about as many to run down, so 90 leave
    // plenty to spare. LeftUp is not called: releasing the right button has to be enough.
    program.runtime.StepFrames(90);
    EXPECT_EQ(drive.menu->Acceleration(), 0);
    EXPECT_EQ(drive.tractor->Direction(), -1) << "it keeps facing the way it went";
}

TEST(DriveSceneTest, TheChosenCharacterIsLoadedFromTheSaveAndSeatedAndAFreshOneReplacesIt) {
    TempFolder data("farmyard_drive_driver");
    // The slot has to be on disk before the program starts on this folder.
    SeedSlot(data);
    SessionRun program(SeedSession("drive_scene.txt"), data);
    DriveScene drive(program);
    ASSERT_TRUE(drive.Ready());
    StepTo(program, kDriverChosen + 10);
    Draggable2DCharacter* vet = drive.menu->Driver();
    ASSERT_NE(vet, nullptr);
    EXPECT_EQ(drive.tractor->HeldCharacter(), vet);
    EXPECT_EQ(vet->UniqueID()->ID(), "vet");
    EXPECT_EQ(vet->Draggable()->SelectionIndex, 7) << "loaded from its chunk";
    EXPECT_EQ(vet->GetTransform()->Parent(), drive.tractor->DriverRoot());
    // A seated character is drawn by its separate head and torso; the skeleton of the whole body
    // is hidden.
    EXPECT_TRUE(Shown(vet->HeadSkeletonAnimation()));
    EXPECT_TRUE(Shown(vet->TorsoSkeletonAnimation()));
    EXPECT_FALSE(Shown(vet->SkeletonAnimation()));

    // Chosen again on a fresh wheel: the first character twice, each time a new body.
    Weak<Draggable2DCharacter> previous = vet;
    // The first round replaces the vet by the farmer, the second the farmer by another farmer. The
    // names are the same in the second round, so the weak reference is what proves the body is
    // new.
    for (int pick = 0; pick < 2; ++pick) {
        SCOPED_TRACE(pick);
        drive.menu->OnPickDriver();
        // The popup is looked for one frame after the button, once it has had a step to come up.
        program.runtime.Step();
        auto* popup = FindObjectOfType<DriverPopupUI>();
        ASSERT_TRUE(popup && Veltra::UI::PopupUI::IsShown(popup));
        popup->ChooseSelected();
        program.runtime.StepFrames(10);
        Draggable2DCharacter* farmer = drive.menu->Driver();
        ASSERT_NE(farmer, nullptr);
        // A weak reference turns false once its object is destroyed, so the former driver must be
        // gone from the scene, not merely unseated.
        EXPECT_FALSE(previous) << "the one before is gone";
        EXPECT_EQ(farmer->UniqueID()->ID(), "farmer");
        EXPECT_EQ(drive.tractor->HeldCharacter(), farmer);
        previous = farmer;
    }

    // Closed without a choice: the driver stays.
    drive.menu->OnPickDriver();
    program.runtime.Step();
    auto* popup = FindObjectOfType<DriverPopupUI>();
    ASSERT_NE(popup, nullptr);
    popup->OnCloseClicked();
    program.runtime.StepFrames(10);
    // The same reference must still be alive here: closing the popup may not replace the driver
    // even by an equal one.
    EXPECT_TRUE(previous);
    EXPECT_EQ(drive.menu->Driver(), previous.Get());
    EXPECT_EQ(drive.tractor->HeldCharacter(), previous.Get());
    // After three characters in turn a single one is left, so no earlier body remains anywhere in
    // the scene.
    EXPECT_EQ(FindObjectsOfType<Draggable2DCharacter>().size(), 1u);

    TapAt(program.runtime, Farmyard::Testing::kMapHome);
    EXPECT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

} // namespace
