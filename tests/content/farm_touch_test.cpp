// The farm played through its touch controller: the grab gate and thresholds, the camera drag
// on empty ground and its glide, and a state entered again with a touch it never saw end.

#include "tests/content/farm_world.h"

#include "abilities/controllers/controller_state.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/default_touch_player_controller_state.h"
#include "abilities/controllers/touch_player_controller.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "content/actor_building.h"
#include "content/player_controller.h"
#include "content/ui_building.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "ui/root/root_ui.h"
#include "ui/selection/edge_panning_controller.h"

#include <cmath>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::FarmWorld;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

class FarmTouchTest : public FarmWorld {
protected:
    FarmTouchTest() {
        EXPECT_TRUE(InFarm());
        controller = FindObjectOfType<Veltra::TouchPlayerController>();
        chick = Find("Chick");
    }

    bool ChickGrabbed() { return chick->Draggable()->Grabbed(); }
    // Where the chick is on the screen with the camera where it is now.
    Vector2 OnChick() const {
        const Vector2 centre = chick->Center();
        const Vector3 at = Camera::Main()->WorldToScreenPoint({centre.x, centre.y, 0});
        return {at.x, at.y};
    }
    static float CameraX() { return Camera::Main()->GetTransform()->Position().x; }
    Veltra::DefaultTouchPlayerControllerState* TouchState() const {
        return dynamic_cast<Veltra::DefaultTouchPlayerControllerState*>(controller->CurrentTouchState());
    }
    // The farthest the camera goes right: the view's right edge at the ground's end.
    static float RightLimit() {
        const Camera* camera = Camera::Main();
        return Farmyard::Content::kFarmEastEnd - camera->OrthographicSize() * camera->Aspect();
    }
    static float LeftLimit() {
        const Camera* camera = Camera::Main();
        return Farmyard::Content::kFarmWestEnd + camera->OrthographicSize() * camera->Aspect();
    }
    // Puts the view `x` units right of the farm's middle.
    static void ViewAt(float x) {
        Transform* camera = Camera::Main()->GetTransform();
        const Vector3 at = camera->Position();
        camera->SetPosition({x, at.y, at.z});
    }
    void Press(Vector2 at) {
        InputInjector::MouseMove(at);
        runtime.Step();
        InputInjector::MouseDown(0, at);
        runtime.Step();
    }
    void Release(Vector2 at) {
        InputInjector::MouseUp(0, at);
        runtime.Step();
    }

    Veltra::TouchPlayerController* controller = nullptr;
    Veltra::Base2DActor* chick = nullptr;
    // Empty sky above the middle of the farm.
    const Vector2 sky{1000, 600};
};

TEST_F(FarmTouchTest, TheFarmHasItsTouchControllerInItsDefaultState) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CurrentStateID(), Farmyard::Content::kDefaultTouchStateID);
    ASSERT_NE(TouchState(), nullptr);
    EXPECT_TRUE(TouchState()->IsActive());
}

// A finger on the chick, then `moves` pixels per frame for `frames` frames: is the chick grabbed,
// and does the camera drag instead?
struct GateCase {
    const char* name;
    std::vector<HoistelConfig::GrabThreshold> thresholds;
    Vector2 move;  // pixels from the start, reached at the first frame and kept
    double seconds; // held that long
    bool grabbed;
    bool cameraDrag;
};

TEST_F(FarmTouchTest, AGrabWaitsForTheGateAndTheThresholds) {
    const std::vector<GateCase> cases = {
        {"held still 0.3 s", {}, {0, 0}, 0.4, true, false},
        {"held still 0.2 s", {}, {0, 0}, 0.2, false, false},
        {"moved 1 px", {}, {1, 0}, 0.05, true, false},
        {"threshold broken off the object", {{0.5f, 20}}, {0, 60}, 0.3, false, true},
        {"threshold broken on the object", {{0.5f, 20}}, {22, 0}, 0.3, false, false},
        {"threshold expired on the object", {{0.5f, 20}}, {22, 0}, 0.7, true, false},
    };
    HoistelConfig* config = Farmyard::Content::DragConfig();
    const Vector2 start = Screen(chick->Center());
    for (const GateCase& gate : cases) {
        SCOPED_TRACE(gate.name);
        config->_grabThresholdLevels = gate.thresholds;
        const float cameraBefore = CameraX();
        Press(start);
        InputInjector::MouseMove(start + gate.move);
        runtime.StepSeconds(gate.seconds);
        EXPECT_EQ(ChickGrabbed(), gate.grabbed);
        EXPECT_EQ(TouchState()->IsDragging(), gate.cameraDrag);
        if (gate.cameraDrag) {
            // The world under the finger stays under it: 60 px up drags the camera down, which
            // its limits do not allow; sideways it has not moved.
            EXPECT_FLOAT_EQ(CameraX(), cameraBefore);
        }
        Release(start + gate.move);
        runtime.StepSeconds(1.5);
        EXPECT_FALSE(ChickGrabbed());
        EXPECT_FALSE(TouchState()->IsDragging());
    }
}

TEST_F(FarmTouchTest, AGrabbedChickFollowsTheFingerAndTheControllerLetsGoOfIt) {
    const Vector2 start = Screen(chick->Center());
    Press(start);
    for (int i = 1; i <= 20; ++i) {
        InputInjector::MouseMove(start + Vector2(0, 5.0f * i));
        runtime.Step();
    }
    EXPECT_TRUE(ChickGrabbed());
    EXPECT_GT(chick->Center().y, -2.6f + 0.8f);
    EXPECT_TRUE(TouchState()->IsDraggingObject());
    Release(start + Vector2(0, 100));
    EXPECT_FALSE(ChickGrabbed());
    runtime.StepSeconds(1.5);
    EXPECT_NEAR(chick->GetTransform()->Position().y, -3.0f, 0.05f);
}

TEST_F(FarmTouchTest, ADragOnEmptyGroundMovesTheCameraAndASlowOneDoesNotGlide) {
    Press(sky);
    // 144 px to the left over a second: the camera goes 2 world units right.
    for (int i = 1; i <= 60; ++i) {
        InputInjector::MouseMove(sky - Vector2(144.0f * i / 60, 0));
        runtime.Step();
    }
    EXPECT_TRUE(TouchState()->IsDragging());
    EXPECT_NEAR(CameraX(), 2.0f, 0.01f);
    runtime.StepSeconds(0.3);
    Release(sky - Vector2(144, 0));
    EXPECT_FALSE(TouchState()->IsKineticCameraMotionPlaying());
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(CameraX(), 2.0f, 0.01f);
    EXPECT_NEAR(TouchState()->KineticEndPositionPrediction, 2.0f, 0.01f);
}

TEST_F(FarmTouchTest, AFastSwipeGlidesOnAndStopsAtTheLimit) {
    // Within one swipe's glide of the right end.
    ViewAt(RightLimit() - 11);
    Press(sky);
    for (int i = 1; i <= 4; ++i) {
        InputInjector::MouseMove(sky - Vector2(100.0f * i, 0));
        runtime.StepFrames(2);
    }
    Release(sky - Vector2(400, 0));
    EXPECT_TRUE(TouchState()->IsKineticCameraMotionPlaying());
    EXPECT_FLOAT_EQ(TouchState()->KineticEndPositionPrediction, RightLimit());
    const float released = CameraX();
    EXPECT_LT(released, RightLimit());
    runtime.StepSeconds(1);
    EXPECT_FALSE(TouchState()->IsKineticCameraMotionPlaying());
    EXPECT_GT(CameraX(), released);
    EXPECT_LE(CameraX(), RightLimit());
    EXPECT_NEAR(CameraX(), RightLimit(), 0.05f);

    // The other way, swipe after swipe far beyond the left end: the view stops at the limit.
    for (int swipe = 0; swipe < 6; ++swipe) {
        Press(sky - Vector2(400, 0));
        for (int i = 1; i <= 8; ++i) {
            InputInjector::MouseMove(sky + Vector2(150.0f * i - 400, 0));
            runtime.Step();
        }
        Release(sky + Vector2(800, 0));
        runtime.StepSeconds(1);
        EXPECT_GE(CameraX(), LeftLimit());
    }
    EXPECT_NEAR(CameraX(), LeftLimit(), 0.05f);
}

TEST_F(FarmTouchTest, ANewTouchStopsTheGlide) {
    Press(sky);
    for (int i = 1; i <= 4; ++i) {
        InputInjector::MouseMove(sky - Vector2(100.0f * i, 0));
        runtime.StepFrames(2);
    }
    Release(sky - Vector2(400, 0));
    runtime.Step();
    Press(sky);
    const float stopped = CameraX();
    runtime.StepSeconds(0.5);
    EXPECT_FALSE(TouchState()->IsKineticCameraMotionPlaying());
    EXPECT_FLOAT_EQ(CameraX(), stopped);
    Release(sky);
}

// The state left while a touch is down and entered again after it ended.
TEST_F(FarmTouchTest, AStateEnteredAgainGrabsNothingWithNoFingerDown) {
    Veltra::ControllerStateMachine* machine = controller->StateMachine();
    auto* elsewhere = Assets::Create<Veltra::ControllerState>("Elsewhere");
    elsewhere->SetID("elsewhere");
    machine->AddState(elsewhere);

    // On the chick, left before the gate opened.
    Press(Screen(chick->Center()));
    controller->ChangeState("elsewhere");
    Release(Screen(chick->Center()));
    controller->ChangeState(Farmyard::Content::kDefaultTouchStateID);
    runtime.StepSeconds(0.5);
    EXPECT_FALSE(ChickGrabbed());

    // On empty sky, a camera drag left while running: the camera no longer follows the mouse.
    Press(sky);
    InputInjector::MouseMove(sky - Vector2(72, 0));
    runtime.Step();
    const float dragged = CameraX();
    EXPECT_NEAR(dragged, 1.0f, 0.01f);
    controller->ChangeState("elsewhere");
    Release(sky - Vector2(72, 0));
    controller->ChangeState(Farmyard::Content::kDefaultTouchStateID);
    EXPECT_FALSE(TouchState()->IsDragging());
    InputInjector::MouseMove(sky - Vector2(300, 0));
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(CameraX(), dragged);

    // The chick can be picked up again as ever.
    const Vector2 onChick = OnChick();
    Press(onChick);
    InputInjector::MouseMove(onChick + Vector2(0, 10));
    runtime.StepFrames(3);
    EXPECT_TRUE(ChickGrabbed());
    Release(onChick);
}

// The viewport limit keeps the view's edges, not its centre, inside the farm: with an aspect of
// 2 the camera stops half a view (10 units) short of the ground's end.
TEST_F(FarmTouchTest, TheViewStaysOverTheGroundWhateverTheAspect) {
    Camera::Main()->SetAspect(2);
    ViewAt(Farmyard::Content::kFarmEastEnd - 20);
    Press(sky);
    InputInjector::MouseMove(sky - Vector2(1000, 0));
    runtime.StepFrames(3);
    EXPECT_FLOAT_EQ(CameraX(), Farmyard::Content::kFarmEastEnd - 10);
    Release(sky - Vector2(1000, 0));
}

// A chick held more than 100 px to the right of where it was taken, over the right edge, pans
// the camera right at 1 world unit per second; back over the middle it stops.
TEST_F(FarmTouchTest, AChickHeldAtTheRightEdgePansTheCamera) {
    Veltra::UI::RootUI* root = Veltra::UI::RootUI::Instance();
    auto* panning = root->GetGameObject()->AddComponent<Veltra::UI::EdgePanningController>();
    panning->rightRect = RectTransform::Ensure(
        Farmyard::Content::UIRect("RightEdge", root->GetTransform(), {1, 0}, {1, 1}, {200, 0}, {-100, 0}));
    // Found on entry.
    auto* elsewhere = Assets::Create<Veltra::ControllerState>("Elsewhere");
    elsewhere->SetID("elsewhere");
    controller->StateMachine()->AddState(elsewhere);
    controller->ChangeState("elsewhere");
    controller->ChangeState(Farmyard::Content::kDefaultTouchStateID);

    const Vector2 start = OnChick();
    Press(start);
    InputInjector::MouseMove({1200, start.y + 100});
    runtime.StepSeconds(1);
    ASSERT_TRUE(ChickGrabbed());
    EXPECT_NEAR(CameraX(), 1.0f, 0.05f);
    InputInjector::MouseMove({640, start.y + 100});
    runtime.Step();
    const float stopped = CameraX();
    runtime.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(CameraX(), stopped);
    Release({640, start.y + 100});
}

// The farm's HUD has its own edge strips: a chick held against the right edge pans the view.
TEST_F(FarmTouchTest, TheFarmsRightEdgePansTheViewWhileAThingIsHeldThere) {
    const Vector2 start = OnChick();
    Press(start);
    InputInjector::MouseMove({1260, start.y + 100});
    runtime.StepSeconds(1);
    ASSERT_TRUE(ChickGrabbed());
    EXPECT_GT(CameraX(), 0.5f);
    Release({1260, start.y + 100});
}

} // namespace
