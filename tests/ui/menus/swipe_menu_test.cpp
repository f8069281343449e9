/*
 * Drives SwipeMenu frame by frame over a row of vehicle buttons and checks the snapping of its
 * scrollbar, the scaling of its children and the choice of a vehicle. The menu spreads its
 * children evenly over the bar's range from 0 to 1, and each frame moves the bar and the scales a
 * tenth of the way to their goals. A pressed button writes itself into the menu at once, while the
 * drive button follows on the next frame.
 */
#include "ui/menus/swipe_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "ui/menus/vehicle_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Engine;
using Veltra::UI::SwipeMenu;
using Veltra::UI::VehicleButton;

// A row of `count` vehicle buttons at full size under a swipe menu, its scrollbar at `value`
// where the finger left it.
class SwipeMenuTest : public ::testing::Test {
protected:
    void Build(int count, float value) {
        GameObject* barObject = GameObject::Create("Scrollbar");
        RectTransform::Ensure(barObject);
        bar = barObject->AddComponent<Scrollbar>();
        bar->SetValue(value);
        GameObject* row = GameObject::Create("Row");
        menu = row->AddComponent<SwipeMenu>();
        menu->scrollbar = barObject;
        menu->scrollPosition = value;
        for (int i = 0; i < count; ++i) {
            GameObject* button = GameObject::Create("Vehicle" + std::to_string(i), row->GetTransform());
            button->AddComponent<VehicleButton>()->actorID = "vehicle." + std::to_string(i);
        }
        drive = GameObject::Create("Drive")->AddComponent<Button>();
        menu->driveButton = drive;
    }

    Vector3 ScaleOf(int child) const { return menu->GetTransform()->GetChild(child)->LocalScale(); }

    Runtime runtime;
    Scrollbar* bar = nullptr;
    SwipeMenu* menu = nullptr;
    Button* drive = nullptr;
};

TEST_F(SwipeMenuTest, LetGoTheRowEasesOntoTheNearestChildWhichGrowsWhileTheOthersShrink) {
    Build(3, 0.4f);
    runtime.Step();
    EXPECT_EQ(menu->position, (std::vector<float>{0, 0.5f, 1}));
    // The bar moves to 0.4 + 0.1 x (0.5 - 0.4) = 0.41. The outer children head for a scale of 0.8,
    // so their first step is 1 - 0.1 x 0.2 = 0.98.
    EXPECT_FLOAT_EQ(bar->Value(), 0.41f) << "a tenth of the way to the middle child";
    EXPECT_FLOAT_EQ(ScaleOf(0).x, 0.98f);
    EXPECT_EQ(ScaleOf(0).z, 0);
    EXPECT_FLOAT_EQ(ScaleOf(1).x, 1);
    // Each frame leaves nine tenths of the gap, so after 81 frames about 0.0002 of it remains,
    // well inside the tolerance.
    runtime.StepFrames(80);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-3f);
    for (int child : {0, 2}) {
        EXPECT_NEAR(ScaleOf(child).x, 0.8f, 1e-3f);
        EXPECT_NEAR(ScaleOf(child).y, 0.8f, 1e-3f);
    }
    EXPECT_EQ(ScaleOf(1), Vector3(1, 1, 0));
}

// Even spacing needs at least two children, so a single one gets place 0 and neither the bar nor
// the scale is touched.
TEST_F(SwipeMenuTest, ARowOfOneOrNoneNeitherSnapsNorScales) {
    for (const int count : {1, 0}) {
        SCOPED_TRACE(count);
        Build(count, 0.3f);
        runtime.StepFrames(5);
        EXPECT_EQ(menu->position.size(), static_cast<std::size_t>(count));
        for (const float place : menu->position) EXPECT_EQ(place, 0);
        EXPECT_FLOAT_EQ(bar->Value(), 0.3f);
        if (count == 1) {
            // A scaled child would have z at 0, so z still being 1 shows that no scale was
            // written.
            EXPECT_EQ(ScaleOf(0), Vector3(1, 1, 1));
        }
    }
}

TEST_F(SwipeMenuTest, APressedVehicleBecomesTheSelectionAndTurnsTheDriveButtonOn) {
    Build(3, 0);
    runtime.Step();
    EXPECT_FALSE(drive->IsInteractable()) << "nothing selected yet";
    auto* second = menu->GetTransform()->GetChild(1)->GetGameObject()->GetComponent<VehicleButton>();
    second->Selected();
    EXPECT_TRUE(second->selectedVehicle);
    EXPECT_EQ(menu->selectedVehicle, "Vehicle1");
    EXPECT_EQ(menu->selectedVehicleID, "vehicle.1");
    runtime.Step();
    EXPECT_TRUE(drive->IsInteractable());
}

} // namespace
