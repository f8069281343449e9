// The tractor at the farm's left end: a session drives it toward the farmer, lets the farmer
// go on it (seated, window down) and drives it on with the farmer, left, back right and left
// again, its wheels turning, facing its way and its engine running up; the slot keeps it where it
// was driven, facing left, with its driver and its loader.

#include "actors/characters/draggable_2d_character.h"
#include "actors/vehicles/vehicle.h"
#include "content/farm_tractor.h"
#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Frames of the session (fuzz/seeds/input_session/tractor.txt).
constexpr int kFarmerSeated = 1160; // let go on the tractor at 1130
constexpr int kDriveAt = 1170;      // the tractor taken by its hood, driven left
constexpr int kTurnedAt = 1230;     // back right
constexpr int kLeftAgain = 1306;    // and left again, let go at 1340
// Where the session leaves the tractor: under the finger, 250 pixels from the left with the
// view's middle at x -10.61.
constexpr float kDrivenTo = -16.03f;

// Degrees the wheel turns on screen over the next frame, anticlockwise positive.
float TurnOverAFrame(Farmyard::Testing::SessionRun& run, const Transform* wheel) {
    const float before = wheel->Rotation().EulerAngles().z;
    run.runtime.Step();
    return std::remainder(wheel->Rotation().EulerAngles().z - before, 360.0f);
}

TEST(FarmTractorSessionTest, TheFarmerDrivesTheTractorAndTheSlotKeepsItWhereItWasDriven) {
    const std::string session = Farmyard::Testing::SeedSession("tractor.txt");
    Farmyard::Testing::TempFolder played("farm_tractor_played");
    {
        Farmyard::Testing::SessionRun run(session, played);
        run.runtime.StepFrames(kFarmerSeated);
        auto* tractor = GameObject::Find("Tractor")->GetComponent<Vehicle>();
        auto* farmer = GameObject::Find("farmer")->GetComponent<Draggable2DCharacter>();
        ASSERT_NE(tractor, nullptr);
        ASSERT_EQ(tractor->HeldCharacter(), farmer);
        EXPECT_EQ(farmer->GetTransform()->Parent(), tractor->DriverRoot());
        EXPECT_TRUE(farmer->HeadSkeletonAnimation()->GetGameObject()->ActiveInHierarchy());
        EXPECT_FALSE(farmer->SkeletonAnimation()->GetGameObject()->ActiveInHierarchy());
        EXPECT_TRUE(tractor->_windowRolledDown->ActiveSelf());
        EXPECT_FALSE(tractor->_windowRolledUp->ActiveSelf());
        EXPECT_NE(tractor->HeldAttachment(), nullptr) << "its loader is mounted";

        // Driven left: it turns that way, its wheels turn, and its engine runs up from the low
        // loop to the high one.
        run.runtime.StepFrames(kDriveAt - kFarmerSeated);
        Transform* wheel = tractor->GetTransform()->Find("RearWheel");
        std::vector<VehicleSpeedLevel> levels;
        // Up to a few frames before the turn: still on its way left.
        for (int frame = kDriveAt; frame < kTurnedAt - 5; ++frame) {
            run.runtime.Step();
            if (levels.empty() || levels.back() != tractor->CurrentSpeedLevel()) levels.push_back(tractor->CurrentSpeedLevel());
        }
        EXPECT_EQ(levels, (std::vector<VehicleSpeedLevel>{VehicleSpeedLevel::Stopped, VehicleSpeedLevel::Slow,
                                                          VehicleSpeedLevel::Fast}));
        EXPECT_EQ(tractor->Direction(), -1);
        EXPECT_EQ(tractor->_flipPoint->LocalScale().x, -1);
        EXPECT_GT(tractor->CurrentWheelSpeed(), 0);
        EXPECT_GT(TurnOverAFrame(run, wheel), 0) << "rolling left: anticlockwise";

        // Back right, with the farmer on board; well before the finger turns again.
        run.runtime.StepFrames(kLeftAgain - kTurnedAt - 20);
        EXPECT_EQ(tractor->Direction(), 1);
        EXPECT_LT(tractor->CurrentWheelSpeed(), 0);
        EXPECT_LT(TurnOverAFrame(run, wheel), 0) << "rolling right: clockwise";
        EXPECT_EQ(tractor->HeldCharacter(), farmer);

        // And left again, where it is let go.
        run.runtime.StepFrames(40);
        EXPECT_EQ(tractor->Direction(), -1);
        EXPECT_EQ(tractor->HeldCharacter(), farmer);

        run.runtime.StepFrames(150);
        EXPECT_EQ(tractor->CurrentWheelSpeed(), 0);
        EXPECT_EQ(tractor->CurrentSpeedLevel(), VehicleSpeedLevel::Stopped) << "at rest, the engine loop ends";
        EXPECT_NEAR(tractor->GetTransform()->Position().x, kDrivenTo, 0.05f);
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }

    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    std::shared_ptr<StorageChunk> tractor = slot->GetChunk("actor:so:farm.tractor");
    const std::string area = tractor->GetString("last_area");
    ASSERT_FALSE(area.empty());
    EXPECT_NEAR(tractor->GetChunk(area)->GetChunk("position")->GetFloat("x"), kDrivenTo, 0.1f);
    EXPECT_NEAR(tractor->GetChunk(area)->GetChunk("position")->GetFloat("y"), -3, 0.01f);
    EXPECT_EQ(tractor->GetInt("direction"), -1) << "left facing left, as it was last driven";
    EXPECT_EQ(tractor->GetString("held_character"), "so:farmer");
    EXPECT_EQ(tractor->GetString("held_attachment"), "so:farm.tractor.loader");
    std::shared_ptr<StorageChunk> farmer = slot->GetChunk("actor:so:farmer");
    ASSERT_TRUE(farmer->HasKey("parent_draggable"));
    EXPECT_EQ(farmer->GetString("parent_draggable"), "") << "the tractor seats its driver itself";
    EXPECT_EQ(slot->GetChunk("actor:so:farm.tractor.loader")->GetString("parent_draggable"), "")
        << "and mounts its loader itself";

    // The next run finds the tractor where it was driven, facing left as it was left, the farmer
    // in its seat and its loader mounted on its mount point.
    Farmyard::Testing::NextStart nextStart(played.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    auto* again = GameObject::Find("Tractor")->GetComponent<Vehicle>();
    EXPECT_NEAR(again->GetTransform()->Position().x, kDrivenTo, 0.05f);
    EXPECT_EQ(again->Direction(), -1);
    EXPECT_EQ(again->_flipPoint->LocalScale().x, -1);
    auto* seated = GameObject::Find("farmer")->GetComponent<Draggable2DCharacter>();
    EXPECT_EQ(again->HeldCharacter(), seated);
    EXPECT_EQ(seated->GetTransform()->Parent(), again->DriverRoot());
    EXPECT_EQ(seated->HoldingVehicle(), again);
    EXPECT_TRUE(again->_windowRolledDown->ActiveSelf());
    Base2DActor* loader = again->HeldAttachment();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->GetTransform()->Parent(), again->FrontAttachmentRoot());
    // Its offset lies in the mount's own space: facing left, it reaches back to the hood mirrored.
    const Vector3 mount = again->FrontAttachmentRoot()->TransformPoint(loader->VehicleAttachmentOffset);
    EXPECT_NEAR(loader->GetTransform()->Position().x, mount.x, 0.01f);
    EXPECT_NEAR(loader->GetTransform()->Position().y, mount.y, 0.01f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
