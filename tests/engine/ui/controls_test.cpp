/*
 * Checks the interactive controls from the outside: toggles, sliders, scroll views, scrollbars and
 * buttons. Most tests place controls at known pixels, inject touches or keys, run frames and then
 * compare the control's value with numbers worked out from the geometry. Tap and Drag pack the
 * usual touch sequences, and the event system made in SetUp carries the input and the current
 * selection. The last test instead calls OnMove directly, to check each direction without keys.
 */
#include "engine/input/input_actions.h"
#include "engine/input/ui_input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

class ControlsTest : public UITest {
protected:
    // This override replaces the base version, so it calls it by hand, before it adds the event
    // system.
    void SetUp() override {
        UITest::SetUp();
        events = MakeEventSystem();
    }

    // Both touch events are injected before a frame runs. The two frames that follow let the
    // caller check the outcome as soon as this returns.
    void Tap(Vector2 at, int finger = 0) {
        InputInjector::TouchDown(finger, at);
        InputInjector::TouchUp(finger, at);
        Frame();
        Frame();
    }

    // Presses at `from`, moves to `to` in `steps` frames and lifts there.
    void Drag(Vector2 from, Vector2 to, int steps = 4, int finger = 0) {
        InputInjector::TouchDown(finger, from);
        Frame();
        // Counting starts at 1, so the first frame already moves and the last one ends on `to`.
        // From x 150 to 250 in four steps, the finger stands at 175, 200, 225 and 250. It then
        // lifts in a frame of its own, without moving.
        for (int i = 1; i <= steps; ++i) {
            InputInjector::TouchMove(finger,
                                     Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        InputInjector::TouchUp(finger, to);
        Frame();
    }

    EventSystem* events = nullptr;
};

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* groupObject = GameObject::Create("Group", Root());
    Place(groupObject, {200, 150}, {400, 300});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The centres are at x 60, 160 and 260, each toggle 80 wide, so the taps at 160 below land
        // on the second one.
        toggles[i] = MakeImage("toggle", group->GetTransform(), {60.0f + 100.0f * static_cast<float>(i), 150}, {80, 80})
                         ->GetGameObject()
                         ->AddComponent<Toggle>();
        toggles[i]->SetGroup(group);
        toggles[i]->onValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    Frame();
    // None was on and switching off is not allowed: the first one is turned on.
    EXPECT_TRUE(toggles[0]->IsOn());
    // Drops what the listeners noted while the group chose its first toggle, so the list below
    // holds the effect of the tap alone.
    changes.clear();

    Tap({160, 150});
    // The toggle that was on reports its change before the new one does.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());

    Tap({160, 150}); // the one that is on stays on
    EXPECT_TRUE(toggles[1]->IsOn());

    // With this allowed, the same tap that was ignored before can leave the group with none on.
    group->SetAllowSwitchOff(true);
    Tap({160, 150});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsTheFinger) {
    // A 200 pixel track over 100..300 with its fill stretching from the left.
    auto* track = MakeImage("track", Root(), {200, 150}, {200, 20});
    auto* slider = track->GetGameObject()->AddComponent<Slider>();
    auto* fill = RectTransform::Ensure(GameObject::Create("fill", track->GetTransform()));
    // With no size of its own beyond its anchors, the fill is as wide as the share of the track
    // that the slider gives it: 100 of 200 pixels at value 5 of 10.
    fill->SetSizeDelta({0, 0});
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float value) { seen.push_back(value); });

    struct Case {
        float set;
        bool whole;
        float value;
    } cases[] = {{4.5f, false, 4.5f}, {12, false, 10}, {-3, false, 0}, {4.4f, true, 4}, {4.6f, true, 5}};
    // The whole-number setting goes in before the value, so that 4.4 is rounded to 4 and 4.6 to 5.
    // The last case leaves the slider at 5, which the NaN below must not change.
    for (const Case& c : cases) {
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
    }
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    EXPECT_TRUE(log.Contains("[Slider]", LogLevel::Error));
    EXPECT_FLOAT_EQ(fill->GetRect().width, 100);

    slider->SetWholeNumbers(false);
    Frame();
    seen.clear();
    // The press is 50 pixels into the 200 pixel track, 0.25 * 10 = 2.5, and the finger lifts at
    // 150 pixels, which gives 7.5.
    Drag({150, 150}, {250, 150});
    EXPECT_FLOAT_EQ(seen.front(), 2.5f); // the press itself sets the value
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);

    slider->SetDirection(Slider::Direction::RightToLeft);
    // 20 pixels from the left is a tenth of the track; counted from the right it is nine tenths,
    // hence 9.
    Tap({120, 150});
    EXPECT_FLOAT_EQ(slider->Value(), 9);
}

TEST_F(ControlsTest, ScrollRectDragsGlidesAndSpringsBack) {
    // A 200 x 200 window over pixels 100..300 by 50..250 onto a 200 x 600 list, its top at the window's top.
    auto* window = MakeImage("window", Root(), {200, 150}, {200, 200});
    auto* scroll = window->GetGameObject()->AddComponent<ScrollRect>();
    auto* content = RectTransform::Ensure(GameObject::Create("content", window->GetTransform()));
    // The anchors and pivot hang the list from the window's top edge at full width. An anchored y
    // of 0 therefore shows its top, and 600 - 200 = 400 shows its bottom.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 600});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    std::vector<Vector2> positions;
    scroll->onValueChanged.Add([&](Vector2 position) { positions.push_back(position); });
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    // Up by 100 in four steps: the content follows the finger from the first step on, where
    // the drag began, and glides on from the frame it is let go.
    Drag({200, 100}, {200, 200});
    const float afterDrag = content->AnchoredPosition().y;
    // The drag takes hold at the first 25 pixel step, so the finger carries the list over the
    // remaining 75. What goes beyond that comes from the glide in the frame of the release.
    EXPECT_GT(afterDrag, 75);
    EXPECT_LT(afterDrag, 100);
    EXPECT_GT(scroll->Velocity().y, 0);
    runtime.StepFrames(30);
    EXPECT_GT(content->AnchoredPosition().y, afterDrag); // it glides on
    EXPECT_FALSE(positions.empty());

    // Pulled down past its top, it springs back to it.
    scroll->SetVerticalNormalizedPosition(1);
    Drag({200, 200}, {200, 100});
    EXPECT_LT(content->AnchoredPosition().y, 0);
    // Two seconds' worth of frames at 60 per second would do; the tolerance of half a pixel allows
    // for a spring that is still settling.
    runtime.StepFrames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);

    // Clamped, it never leaves its bounds.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // The same pull as before, but now the list may not pass its top even while the finger is
    // down.
    Drag({200, 200}, {200, 100});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 400 pixels that the list can travel.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 200);
}

TEST_F(ControlsTest, ScrollbarDragsItsHandleAndMovesTheLinkedView) {
    auto* window = MakeImage("window", Root(), {150, 150}, {200, 200});
    auto* scroll = window->GetGameObject()->AddComponent<ScrollRect>();
    auto* content = RectTransform::Ensure(GameObject::Create("content", window->GetTransform()));
    // 800 pixels of content behind a 200 pixel window. With the pivot on its left edge, x = -100
    // lines that edge up with the window's left side, half a window from the centre.
    content->SetSizeDelta({800, 200});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({-100, 0});
    scroll->SetContent(content);
    scroll->SetVertical(false);
    // The bar over pixels 300..400 at the bottom, its handle stretched over it.
    auto* bar = MakeImage("bar", Root(), {350, 20}, {100, 20})->GetGameObject()->AddComponent<Scrollbar>();
    auto* handle = MakeImage("handle", bar->GetTransform(), {0, 0}, {0, 0});
    handle->GetRectTransform()->SetAnchoredPosition({0, 0});
    bar->SetHandleRect(handle->GetRectTransform());
    scroll->SetHorizontalScrollbar(bar);
    Frame();
    // The handle shows the visible share of the content, 200 / 800.
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0);

    // The handle covers 300..325; dragging it 75 pixels right takes it to the end.
    Drag({310, 20}, {385, 20});
    // The 100 pixel bar minus its 25 pixel handle leaves 75 pixels of travel, just what the finger
    // covers.
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-4f);
    // The content has gone left by the 600 pixels that did not fit: -100 - 600 = -700.
    EXPECT_NEAR(content->AnchoredPosition().x, -700, 0.01f);
}

TEST_F(ControlsTest, ColourTintFadesToEachStateAndCanvasGroupsDisable) {
    auto* image = MakeImage("button", Root(), {200, 150}, {100, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();
    EXPECT_EQ(image->GetCanvasRenderer().GetColor(), Color::White());

    InputInjector::TouchDown(0, {200, 150});
    Frame();
    // One frame into the 0.1 s fade, the tint has left white but has not reached the pressed
    // colour.
    const float midway = image->GetCanvasRenderer().GetColor().r;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 1.0f);
    // Twice the fade time, so the tint has settled before it is compared.
    runtime.StepSeconds(0.2);
    EXPECT_NEAR(image->GetCanvasRenderer().GetColor().r, 0.5f, 1e-4f);
    InputInjector::TouchUp(0, {200, 150});
    Frame();
    EXPECT_EQ(clicks, 1);

    auto* group = GameObject::Create("group", Root())->AddComponent<CanvasGroup>();
    // The button becomes a child of the group, and the group's setting then reaches it without any
    // change to the button itself.
    image->GetTransform()->SetParent(group->GetTransform());
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    runtime.StepSeconds(0.2);
    EXPECT_NEAR(image->GetCanvasRenderer().GetColor().a, 0.5f, 1e-4f);
    // The button is disabled now, so the count must stay at the one click from before.
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, NavigationFollowsExplicitNeighboursAndSubmitPresses) {
    const int submit = InputActions::AddAction("Submit");
    const int horizontal = InputActions::AddAction("Horizontal", InputActionType::Axis);
    InputActions::AddAction("Vertical", InputActionType::Axis);
    InputActions::AddPlayer("Player0")->AddMap(
        "UI", {ActionElementMap::Key(submit, KeyCode::Return), ActionElementMap::Key(horizontal, KeyCode::RightArrow),
               ActionElementMap::Key(horizontal, KeyCode::LeftArrow, AxisContribution::Negative)});
    // Comes after the actions, the player and its key map have been added.
    InputActions::Initialize();
    events->GetComponent<UIInputModule>()->playerIndex = 0;

    auto* left = MakeImage("left", Root(), {100, 150}, {80, 80})->GetGameObject()->AddComponent<Button>();
    auto* right = MakeImage("right", Root(), {300, 150}, {80, 80})->GetGameObject()->AddComponent<Button>();
    Navigation toRight;
    toRight.mode = Navigation::Mode::Explicit;
    // Right is the one direction given a neighbour; the others stay empty, so the left arrow has
    // nowhere to go.
    toRight.selectOnRight = right;
    left->SetNavigation(toRight);
    int rightClicks = 0;
    right->onClick.Add([&] { ++rightClicks; });
    Frame();
    // Navigation moves on from the selected object, so one has to be selected before the first
    // key.
    left->Select();

    InputInjector::KeyDown(KeyCode::LeftArrow); // no neighbour that way
    Frame();
    EXPECT_EQ(events->CurrentSelectedGameObject(), left->GetGameObject());
    // Both arrows feed the same axis with opposite signs. The left one is let go first, or the two
    // would cancel out.
    InputInjector::KeyUp(KeyCode::LeftArrow);
    InputInjector::KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(events->CurrentSelectedGameObject(), right->GetGameObject());
    // The selection has moved on, so the key presses the right button without a touch.
    InputInjector::KeyDown(KeyCode::Return);
    Frame();
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(ControlsTest, NavigationStepsSlidersAndScrollbarsAlongTheirAxis) {
    auto* slider = MakeImage("slider", Root(), {200, 150}, {200, 20})->GetGameObject()->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    auto* bar = MakeImage("bar", Root(), {200, 250}, {200, 20})->GetGameObject()->AddComponent<Scrollbar>();
    auto* neighbour = MakeImage("neighbour", Root(), {400, 150}, {80, 80})->GetGameObject()->AddComponent<Button>();
    Frame();
    using M = MoveDirection;
    // The slider moves by 1 per move, as it is set to whole numbers: 5 becomes 6 or 4. The bar
    // moves by 0.1 when continuous. With 5 steps its positions lie 1 / (5 - 1) = 0.25 apart, so
    // 0.5 becomes 0.75. A move across the control's axis changes nothing.
    struct Case {
        const char* name;
        Selectable* control;
        int direction; // of the control's own Direction enum, whose four values the two share
        int steps;     // scrollbar steps
        M move;
        float expected; // from 5 on the slider, 0.5 on the scrollbar
    } cases[] = {
        {"slider right", slider, 0, 0, M::Right, 6},        {"slider left", slider, 0, 0, M::Left, 4},
        {"slider across", slider, 0, 0, M::Up, 5},          {"slider reversed", slider, 1, 0, M::Right, 4},
        {"slider upward", slider, 2, 0, M::Up, 6},          {"slider downward", slider, 3, 0, M::Up, 4},
        {"bar continuous", bar, 0, 0, M::Right, 0.6f},      {"bar in steps", bar, 3, 5, M::Down, 0.75f},
        {"bar across", bar, 2, 5, M::Left, 0.5f},
    };
    for (const Case& c : cases) {
        // The event is built by hand and given straight to OnMove, so neither keys nor a selection
        // are needed here.
        AxisEventData axis(events);
        axis.moveDir = c.move;
        if (c.control == slider) {
            slider->SetDirection(static_cast<Slider::Direction>(c.direction));
            // Each case starts from the middle again, whatever the one before it left behind.
            slider->SetValue(5);
            slider->OnMove(axis);
            EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.name;
        } else {
            bar->SetDirection(static_cast<Scrollbar::Direction>(c.direction));
            bar->SetNumberOfSteps(c.steps);
            // 0.5 is itself one of the five positions, so setting it does not shift the starting
            // point.
            bar->SetValue(0.5f);
            bar->OnMove(axis);
            EXPECT_FLOAT_EQ(bar->Value(), c.expected) << c.name;
        }
    }

    // A neighbour that way takes the move instead.
    Navigation toNeighbour;
    toNeighbour.mode = Navigation::Mode::Explicit;
    toNeighbour.selectOnRight = neighbour;
    slider->SetNavigation(toNeighbour);
    // The cases above leave the slider vertical. Turned back, a move to the right would raise the
    // value to 6 if the neighbour did not take it.
    slider->SetDirection(Slider::Direction::LeftToRight);
    slider->SetValue(5);
    slider->Select();
    AxisEventData right(events);
    right.moveDir = M::Right;
    slider->OnMove(right);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    EXPECT_EQ(events->CurrentSelectedGameObject(), neighbour->GetGameObject());
}

} // namespace
