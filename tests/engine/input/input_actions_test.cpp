/*
 * Drives named actions from injected device input and checks what players and the UI module
 * report. Actions get integer ids, a player's maps bind those ids to keys, buttons or touches, and
 * Initialize makes the players available through ActionPlayers. Injected events are read after the
 * next runtime step, so the tests inject, step one frame and then look. Down and up edges last one
 * frame, which makes the number of steps between checks matter.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_injector.h"
#include "engine/input/ui_input_module.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A player 0 with a "UI" map on the keyboard and a "Gameplay" map on the mouse.
class InputActionsTest : public ::testing::Test {
protected:
    // The actions come first because the bindings below are built from the ids they return.
    void SetUp() override {
        submit = InputActions::AddAction("Submit");
        cancel = InputActions::AddAction("Cancel");
        horizontal = InputActions::AddAction("Horizontal", InputActionType::Axis);
        grab = InputActions::AddAction("Grab");
        player = InputActions::AddPlayer("Player0");
        player->AddMap("UI", {ActionElementMap::Key(submit, KeyCode::Return),
                              ActionElementMap::Key(cancel, KeyCode::Escape),
                              ActionElementMap::Key(horizontal, KeyCode::RightArrow),
                              ActionElementMap::Key(horizontal, KeyCode::LeftArrow, AxisContribution::Negative)});
        player->AddMap("Gameplay", {ActionElementMap::MouseButton(grab, 0), ActionElementMap::Touch(grab),
                                    ActionElementMap::Joystick(grab, "Cross")});
        InputActions::Initialize();
    }
    void Frame() { runtime.Step(1.0 / 60.0); }

    Runtime runtime;
    LogCapture log;
    // -1 is also what InputActions returns when there is no such action or an id is refused.
    int submit = -1, cancel = -1, horizontal = -1, grab = -1;
    InputPlayer* player = nullptr;
};

TEST(InputActionsBeforeInitialise, IsNotReadyAndHasNoPlayers) {
    Runtime runtime;
    LogCapture log;
    // Adding a player is not enough: until Initialize runs, the count stays 0 and asking for
    // player 0 gives null and logs an error.
    InputActions::AddPlayer("Player0");
    EXPECT_FALSE(InputActions::IsReady());
    EXPECT_EQ(ActionPlayers::Count(), 0);
    EXPECT_EQ(ActionPlayers::SystemPlayer(), nullptr);
    EXPECT_EQ(ActionPlayers::GetPlayer(0), nullptr);
    EXPECT_TRUE(log.Contains("[ActionPlayers] there is no player 0", LogLevel::Error));
}

TEST_F(InputActionsTest, ButtonEdgesFollowTheBoundKey) {
    ASSERT_TRUE(InputActions::IsReady());
    ASSERT_EQ(ActionPlayers::GetPlayer(0), player);
    InputInjector::KeyDown(KeyCode::Return);
    Frame();
    EXPECT_TRUE(player->GetButtonDown(submit));
    EXPECT_TRUE(player->GetButton("Submit"));
    // Nothing new is injected, so the key is still held: the down edge is gone but the button
    // stays pressed.
    Frame();
    EXPECT_FALSE(player->GetButtonDown(submit));
    EXPECT_TRUE(player->GetButton(submit));
    InputInjector::KeyUp(KeyCode::Return);
    Frame();
    EXPECT_TRUE(player->GetButtonUp(submit));
    EXPECT_FALSE(player->GetButton(submit));
    EXPECT_FALSE(player->GetButtonDown(cancel));
}

TEST_F(InputActionsTest, AxisHasAPositiveAndANegativeDirection) {
    InputInjector::KeyDown(KeyCode::LeftArrow);
    Frame();
    EXPECT_TRUE(player->GetNegativeButtonDown(horizontal));
    EXPECT_FALSE(player->GetButtonDown(horizontal));
    // The left arrow is bound with a negative contribution, so alone it gives -1 and raises the
    // negative edge, not the positive one.
    EXPECT_EQ(player->GetAxis(horizontal), -1.0f);
    InputInjector::KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_TRUE(player->GetButtonDown(horizontal));
    // Left is still held, so the two contributions cancel: 1 - 1 = 0. The positive edge is
    // reported all the same.
    EXPECT_EQ(player->GetAxis(horizontal), 0.0f);
}

TEST_F(InputActionsTest, DisabledCategoryReadsNothingUntilEnabledAgain) {
    player->SetMapsEnabled(false, "Gameplay");
    InputInjector::MouseDown(0, {1, 1});
    Frame();
    EXPECT_FALSE(player->GetButton(grab));
    player->SetMapsEnabled(true, "Gameplay");
    Frame();
    EXPECT_TRUE(player->GetButtonDown(grab)); // held all along, seen from the frame it is enabled
    // Disabling the maps while the button is held reads as a release, so code waiting for the up
    // edge is not left hanging.
    player->SetAllMapsEnabled(false);
    Frame();
    EXPECT_TRUE(player->GetButtonUp(grab));
}

TEST_F(InputActionsTest, BindingsCarryTheirDeviceNames) {
    // Maps and their elements keep the order they were added in, so index 1 is "Gameplay".
    const auto& gameplay = player->Maps()[1].elements;
    EXPECT_EQ(gameplay[0].elementIdentifierName, "Left Mouse Button");
    EXPECT_EQ(gameplay[2].elementIdentifierName, "Cross");
    EXPECT_EQ(player->Maps()[0].elements[1].elementIdentifierName, "Escape");
}

TEST_F(InputActionsTest, UIModuleNavigatesWithTheSystemPlayerWhenNoneIsChosen) {
    InputPlayer* system = ActionPlayers::SystemPlayer();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsSystem());
    // These keys differ from player 0's for submit, so a press of Space shows which player the
    // module listens to.
    system->AddMap("UI", {ActionElementMap::Key(submit, KeyCode::Space),
                          ActionElementMap::Key(horizontal, KeyCode::D),
                          ActionElementMap::Key(horizontal, KeyCode::A, AxisContribution::Negative)});
    auto* module = GameObject::Create("EventSystem")->AddComponent<UIInputModule>();
    InputInjector::KeyDown(KeyCode::Space);
    InputInjector::KeyDown(KeyCode::A);
    InputInjector::KeyDown(KeyCode::D);
    InputInjector::TouchDown(2, {70, 80});
    Frame();
    EXPECT_EQ(module->Player(), system);
    EXPECT_TRUE(module->SubmitDown());
    EXPECT_FALSE(module->CancelDown());
    // Both directions went down in the same frame. Their axis sum would be 0, yet the module still
    // has to give one step.
    EXPECT_EQ(module->NavigateDown(), Vector2(1, 0)); // right wins over left
    EXPECT_EQ(module->PointerId(), 2);
    EXPECT_EQ(module->PointerPosition(), Vector2(70, 80));
    EXPECT_TRUE(module->PointerDown());

    // The choice takes effect at once, without another frame.
    module->playerIndex = 0;
    EXPECT_EQ(module->Player(), player);
    EXPECT_FALSE(module->SubmitDown()); // player 0 submits with Return
}

} // namespace

namespace {

TEST(InputActionsFixedIds, AnActionKeepsTheIdItsMapGivesAndFreeIdsNameNothing) {
    Runtime runtime;
    LogCapture log;
    InputActions::Initialize();
    EXPECT_EQ(InputActions::AddAction(8, "Submit"), 8);
    EXPECT_EQ(InputActions::AddAction(8, "Submit"), 8);
    // An id given automatically follows the highest one in use, 8 + 1 = 9; the gap below 8 is not
    // filled.
    EXPECT_EQ(InputActions::AddAction("Grab"), 9);
    EXPECT_EQ(InputActions::GetAction(3), nullptr);
    EXPECT_EQ(InputActions::GetActionId(""), -1);
    // A free id inside the gap can still be claimed by naming it.
    EXPECT_EQ(InputActions::AddAction(3, "Back"), 3);
    // An id holds one name and a name holds one id. Id 3 already belongs to "Back", "Submit"
    // already has 8, and negative ids are refused, so each of these three gives -1 and leaves the
    // earlier actions in place.
    EXPECT_EQ(InputActions::AddAction(3, "Cancel"), -1);
    EXPECT_EQ(InputActions::AddAction(4, "Submit"), -1);
    EXPECT_EQ(InputActions::AddAction(-1, "Cancel"), -1);
    EXPECT_TRUE(log.Contains("[InputActions] id 3 is held by action \"Back\"", LogLevel::Error));

    // This map is added after Initialize and still takes part in the next step.
    ActionPlayers::SystemPlayer()->AddMap("UI", {ActionElementMap::Key(8, KeyCode::Return)});
    InputInjector::KeyDown(KeyCode::Return);
    runtime.Step();
    EXPECT_TRUE(ActionPlayers::SystemPlayer()->GetButtonDown("Submit"));
}

} // namespace
