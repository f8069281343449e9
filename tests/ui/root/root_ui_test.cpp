/*
 * Sends key presses through the input system to the root UI and records what reaches the active
 * layer. The fixture makes RecordingLayer the default active layer, so each call the root makes on
 * it adds one letter to a string. The actions are defined by a separate call, which lets one test
 * run before they exist. Press injects the keys and steps the runtime, and the tests then compare
 * the letters and the count of right-move events.
 */
#include "ui/root/root_ui.h"

#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra::UI;

class RecordingLayer : public LayeredUI {
public:
    // One letter for each call, in call order and never cleared, so a comparison covers the number
    // and the order of calls since the fixture was built.
    std::string moves;
    std::string LayerID() const override { return "recording"; }
    void MoveLeft() override { moves += "L"; }
    void MoveRight() override { moves += "R"; }
    void MoveUp() override { moves += "U"; }
    void MoveDown() override { moves += "D"; }
    void Submit() override { moves += "S"; }
    void Back() override { moves += "B"; }
    void Cancel() override { moves += "C"; }
};

class RootUITest : public ::testing::Test {
protected:
    RootUITest() {
        // Fields first, hooks after, as a scene is built.
        GameObject* ui = GameObject::Create("RootUI");
        ui->SetActive(false);
        auto* canvas = ui->AddComponent<Canvas>();
        layer = GameObject::Create("layer", ui->GetTransform())->AddComponent<RecordingLayer>();
        auto* layers = ui->AddComponent<LayeredUIController>();
        layers->_rootCanvas = canvas;
        layers->_defaultLayers.emplace_back(layer);
        layers->_defaultActiveLayer = layer;
        root = ui->AddComponent<RootUI>();
        root->_layeredController = layers;
        root->_onMoveRight = Assets::Create<GameEvent<void>>("MoveRight");
        root->_onMoveRight->AddListener([this](Object* source) {
            // Only events that name this root as their source are counted, so the test also checks
            // what the event passes along.
            if (source == root) ++rightEvents;
        });
        ui->SetActive(true);
    }

    // The input map's UI actions on the system player, as the game's content defines them.
    static void DefineActions() {
        InputActions::Initialize();
        const int horizontal = InputActions::AddAction(RootUI::kHorizontalAction, "Horizontal", InputActionType::Axis);
        const int vertical = InputActions::AddAction(RootUI::kVerticalAction, "Vertical", InputActionType::Axis);
        const int submit = InputActions::AddAction(RootUI::kSubmitAction, "Submit");
        const int back = InputActions::AddAction(RootUI::kBackAction, "Back");
        const int cancel = InputActions::AddAction(RootUI::kCancelAction, "Cancel");
        // Opposite arrows feed the same axis, with the left and down keys contributing negatively.
        // Escape is bound to two actions, so one press of it must give both a back and a cancel.
        ActionPlayers::SystemPlayer()->AddMap(
            "UI", {ActionElementMap::Key(horizontal, KeyCode::RightArrow),
                   ActionElementMap::Key(horizontal, KeyCode::LeftArrow, AxisContribution::Negative),
                   ActionElementMap::Key(vertical, KeyCode::UpArrow),
                   ActionElementMap::Key(vertical, KeyCode::DownArrow, AxisContribution::Negative),
                   ActionElementMap::Key(submit, KeyCode::Return), ActionElementMap::Key(back, KeyCode::Escape),
                   ActionElementMap::Key(cancel, KeyCode::Escape)});
    }

    void Press(std::initializer_list<KeyCode> keys) {
        // The keys go down before the step, so the root sees them in one and the same frame. The
        // second step lets it see them released, which makes the next Press a fresh one.
        for (KeyCode key : keys) InputInjector::KeyDown(key);
        runtime.Step();
        for (KeyCode key : keys) InputInjector::KeyUp(key);
        runtime.Step();
    }

    Runtime runtime;
    RecordingLayer* layer = nullptr;
    RootUI* root = nullptr;
    int rightEvents = 0;
};

TEST_F(RootUITest, BeforeTheActionsAreReadyNothingIsRead) {
    // The fixture never defines the actions, so these keys have nothing to be read through.
    Press({KeyCode::RightArrow, KeyCode::Return});
    EXPECT_EQ(layer->moves, "");
    EXPECT_EQ(rightEvents, 0);
}

TEST_F(RootUITest, OneFrameMovesOnceEachWayThenSubmitsGoesBackAndCancels) {
    DefineActions();
    runtime.Step();
    // The letters mean something only if the recording layer is the one that gets the calls.
    ASSERT_EQ(root->LayeredController()->ActiveLayer(), layer);
    // Left with right moves right; down with up moves up. The system player drives without a
    // registered one.
    Press({KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::Return,
           KeyCode::Escape});
    // The horizontal keys give R, the vertical ones U, Return S and Escape B then C. No L or D
    // appears although those keys were down, and the release frame adds nothing.
    EXPECT_EQ(layer->moves, "RUSBC");
    EXPECT_EQ(rightEvents, 1);
    // Left on its own does move left, so it was the right key that overruled it before.
    Press({KeyCode::LeftArrow});
    EXPECT_EQ(layer->moves, "RUSBCL");
}

} // namespace
