// The showroom base's choice on a release, over a row of fixed positions, and its double tap.
#include "actors/draggable_2d_pawn.h"
#include "engine/core/game_object.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "tests/actors/actor_2d_world.h"
#include "ui/menus/object_selection_menu_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Farmyard::Testing::Actor2DWorld;

// A row at `xs`; the empty spot, when shown, one pitch after the last.
class RowMenu : public Veltra::UI::ObjectSelectionMenuUI {
public:
    std::vector<float> xs;
    bool emptySpot = false;
    std::vector<Veltra::Draggable2DPawn*> pawns;

    bool ShowEmptySpot() const override { return emptySpot; }
    // An index outside the row, negative ones included, gets the spot 3 after the last element, or
    // 0 when the row is empty. With elements at 0, 3 and 6 the empty spot is thus at 9.
    float GetXPositionOfElement(int i) override {
        if (i >= 0 && i < static_cast<int>(xs.size())) return xs[i];
        return xs.empty() ? 0 : xs.back() + 3;
    }
    int GetElementCount() override { return static_cast<int>(xs.size()); }
    // Looks the pawn up by address. Its place in `pawns` is its index in `xs`, so the two lists
    // must be filled in the same order. A miss sets the index to -1.
    bool IsInSelection(Veltra::Draggable2DPawn* pawn, int& index) override {
        for (std::size_t i = 0; i < pawns.size(); ++i)
            if (pawns[i] == pawn) {
                index = static_cast<int>(i);
                return true;
            }
        index = -1;
        return false;
    }
};

class ObjectSelectionMenuUITest : public Actor2DWorld {
protected:
    ObjectSelectionMenuUITest() {
        cameras = Engine::Assets::Create<Veltra::MainCameraCollection>("MenuCameras");
        Engine::GameObject* cameraObject = Engine::GameObject::Find("Main Camera");
        {
            Engine::BuildScope build;
            cameras->Add(cameraObject->AddComponent<Veltra::MainCamera>());
            menu = Engine::GameObject::Create("Menu")->AddComponent<RowMenu>();
        }
        menu->mainCameras = cameras;
        menu->areas = areas;
        runtime.StepFrames(2);
        // No controller is passed, so the selection moves only through the tests' own calls to
        // HandleReleased and UpdateSelection.
        menu->Activate(nullptr);
    }

    Veltra::MainCameraCollection* cameras = nullptr;
    RowMenu* menu = nullptr;
};

// Borders lie halfway between neighbours: for 0, 3 and 6 they are 1.5 and 4.5, and an end exactly
// on 4.5 goes to the element on its left. Ends past either side go to the outermost element. The
// camera limits reach 2 beyond the first and last elements, here -2 to 8, and the empty spot at 9
// does not widen them.
TEST_F(ObjectSelectionMenuUITest, AReleaseSelectsTheElementWhoseHalfWayIntervalHoldsTheEnd) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        bool emptySpot;
        float end;
        int pressed; // the element the touch began on, -1: none
        int selected;
        float minCamera, maxCamera;
    };
    // An end at 8 is nearer the empty spot at 9 than the element at 6, yet the choice is held to
    // the last element, 2. In the final case the end at 1 would give element 0, but the pressed
    // pawn decides and gives 2.
    const Case cases[] = {
        {"nearer the right one", {0, 3, 6}, false, 2.0f, -1, 1, -2, 8},
        {"nearer the left one", {0, 3, 6}, false, 1.0f, -1, 0, -2, 8},
        {"on a midpoint: the left one", {0, 3, 6}, false, 4.5f, -1, 1, -2, 8},
        {"on an element", {0, 3, 6}, false, 3.0f, -1, 1, -2, 8},
        {"before the first", {0, 3, 6}, false, -7.0f, -1, 0, -2, 8},
        {"beyond the last", {0, 3, 6}, false, 30.0f, -1, 2, -2, 8},
        {"beyond the last, the empty spot shown", {0, 3, 6}, true, 30.0f, -1, 2, -2, 8},
        {"nearest the empty spot", {0, 3, 6}, true, 8.0f, -1, 2, -2, 8},
        {"the empty spot alone", {}, true, 5.0f, -1, 0, -2, 2},
        {"one element, left of it", {4}, false, -10.0f, -1, 0, 2, 6},
        {"one element, right of it", {4}, true, 10.0f, -1, 0, 2, 6},
        {"a press that began on an element", {0, 3, 6}, false, 1.0f, 2, 2, -2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->xs = c.xs;
        menu->emptySpot = c.emptySpot;
        menu->pawns.clear();
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            menu->pawns.push_back(Actor<Veltra::Draggable2DPawn>("Pawn" + std::to_string(i), {c.xs[i], 0, 0}));
        menu->lastPressedOnPawn = c.pressed >= 0 ? menu->pawns[static_cast<std::size_t>(c.pressed)] : nullptr;
        // Set anew for each case, so a result of 0 or 2 can only come from this release.
        menu->_currentSelection = 1;
        menu->HandleReleased(c.end);
        EXPECT_EQ(menu->_currentSelection, c.selected);
        const float target = c.xs.empty() ? 0 : c.xs[static_cast<std::size_t>(c.selected)];
        EXPECT_FLOAT_EQ(menu->_targetPosition.x, target);
        EXPECT_FLOAT_EQ(area->MinCameraPosition().x, c.minCamera);
        EXPECT_FLOAT_EQ(area->MaxCameraPosition().x, c.maxCamera);
        // Past the double-tap window before the next case.
        runtime.StepSeconds(1);
    }
}

TEST_F(ObjectSelectionMenuUITest, WithNoElementsAndNoEmptySpotAReleaseChangesNothing) {
    // Values that no release would produce here, so a write to the target or the camera limit
    // shows.
    menu->_targetPosition = {1, 2, 3};
    area->SetMinCameraPosition({-9, 0});
    menu->HandleReleased(4);
    EXPECT_EQ(menu->_currentSelection, 0);
    EXPECT_FLOAT_EQ(menu->_targetPosition.x, 1);
    EXPECT_FLOAT_EQ(area->MinCameraPosition().x, -9);
}

TEST_F(ObjectSelectionMenuUITest, TwoReleasesOnOneElementWithinHalfASecondAreADoubleTap) {
    menu->xs = {0, 3, 6};
    int doubleTaps = 0;
    menu->onSelectionDoubleTapped.Add([&doubleTaps] { ++doubleTaps; });
    // The first release after creation never counts, even on the element already selected.
    menu->HandleReleased(0);
    EXPECT_EQ(doubleTaps, 0);
    runtime.StepSeconds(0.3f);
    menu->HandleReleased(0.5f);
    EXPECT_EQ(doubleTaps, 1);
    runtime.StepSeconds(0.3f);
    // A release that completes a double tap also opens the next window, so this third one counts
    // again.
    menu->HandleReleased(-1);
    EXPECT_EQ(doubleTaps, 2);
    // Another element, then the same one too late.
    runtime.StepSeconds(0.1f);
    // Moving to element 1 does not count although only 0.1 seconds have passed; the next release
    // hits it again after 0.6 seconds, past the window.
    menu->HandleReleased(3);
    runtime.StepSeconds(0.6f);
    menu->HandleReleased(3);
    EXPECT_EQ(doubleTaps, 2);
}

TEST_F(ObjectSelectionMenuUITest, ASnapPutsTheCameraOnTheSelectionAtOnce) {
    menu->xs = {0, 3, 6};
    menu->CameraRecenteringSpeed = 6;
    Engine::Transform* camera = Engine::GameObject::Find("Main Camera")->GetTransform();
    // The release only sets the target. The camera stays at 0 until UpdateSelection, called with
    // true first, puts it there without easing.
    menu->HandleReleased(6);
    // Without a controller the frame step does nothing: the slide is the camera step alone.
    EXPECT_FLOAT_EQ(menu->_targetPosition.x, 6);
    EXPECT_FLOAT_EQ(camera->Position().x, 0);
    menu->UpdateSelection(true, false);
    EXPECT_FLOAT_EQ(camera->Position().x, 6);
    EXPECT_TRUE(std::isfinite(camera->Position().y));
}

} // namespace
