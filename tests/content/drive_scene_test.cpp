// The drive scene, opened by V on the main menu as the `--input` session drive_scene.txt does:
// the tractor stands stationary at its spawn point with its wheels turning while both
// landscape layers scroll past, and Home leads back to the main menu.

#include "abilities/controllers/player_controller.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/movement_animator.h"
#include "actors/vehicles/drive_vehicle_area.h"
#include "actors/vehicles/vehicle.h"
#include "content/drive_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "tests/support/actor_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ArriveIn;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TapAt;
using Farmyard::Testing::TempFolder;

DriveVehicleArea* TheArea() {
    const std::vector<DriveVehicleArea*> areas = FindObjectsOfType<DriveVehicleArea>();
    return areas.size() == 1 ? areas.front() : nullptr;
}

std::vector<float> LayerPositions(const DriveVehicleArea& area) {
    std::vector<float> x;
    for (const ParallaxingBackground& layer : area.ParallaxBackgrounds())
        x.push_back(layer.BackgroundTransform ? layer.BackgroundTransform->LocalPosition().x : 0);
    return x;
}

TEST(DriveSceneTest, VOnTheMenuShowsTheTractorDrivingWhileTheLayersScroll) {
    TempFolder data("farmyard_drive_scene");
    SessionRun program(SeedSession("drive_scene.txt"), data);
    ASSERT_TRUE(ArriveIn(program.runtime, Farmyard::Content::kDriveSceneName, 900));
    DriveVehicleArea* area = TheArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(Farmyard::Testing::StepUntil(program.runtime, [&] { return area->Vehicle() != nullptr; }));
    Vehicle* tractor = area->Vehicle();
    EXPECT_EQ(tractor->GetTransform()->Parent(), area->VehicleSpawnPoint());
    EXPECT_TRUE(tractor->Draggable()->isStationery);
    ASSERT_EQ(tractor->movementAnimators.size(), 2u);
    Transform* wheel = tractor->movementAnimators.front()->GetTransform();
    ASSERT_EQ(area->ParallaxBackgrounds().size(), 2u);

    const Quaternion wheelBefore = wheel->LocalRotation();
    const std::vector<float> layersBefore = LayerPositions(*area);
    const Vector3 tractorBefore = tractor->GetTransform()->Position();
    program.runtime.StepFrames(60);
    EXPECT_NE(wheel->LocalRotation(), wheelBefore) << "the wheels turn";
    const std::vector<float> layersAfter = LayerPositions(*area);
    EXPECT_LT(layersAfter[0], layersBefore[0]) << "the hills slide left past a tractor facing right";
    EXPECT_LT(layersAfter[1] - layersBefore[1], layersAfter[0] - layersBefore[0]) << "the trees faster";
    EXPECT_EQ(tractor->Direction(), 1);
    EXPECT_FLOAT_EQ(tractor->GetTransform()->Position().x, tractorBefore.x) << "on the spot";
    EXPECT_EQ(FindObjectsOfType<PlayerController>().size(), 1u);

    TapAt(program.runtime, Farmyard::Testing::kMapHome);
    EXPECT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

} // namespace
