/*
 * Injects touch, mouse and key events and checks what the static Input queries answer after frames
 * are stepped. Events wait in the injector until the Runtime steps, so the tests repeat one
 * pattern: inject, step, then assert. Edges, deltas and phases are tied to a single frame, which
 * makes the number of steps between two checks part of what is tested. The mouse and the first
 * finger can stand in for each other, and two tests cover that from the mouse side. The last tests
 * work without the fixture, because they need an input system made late or no Runtime at all.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // The fixed step of 1/60 s is also the value that touch.deltaTime is compared with in the
    // phase test.
    void Frame() { runtime.Step(1.0 / 60.0); }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A wrong count
    // therefore fails the test but still goes on to GetTouch(0), which answers with finger -1 when
    // there is no touch.
    static Touch Only() {
        EXPECT_EQ(Input::TouchCount(), 1);
        return Input::GetTouch(0);
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(InputTest, FingerGoesThroughItsPhasesFrameByFrame) {
    InputInjector::TouchDown(3, {100, 200});
    Frame();
    Touch touch = Only();
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.position, Vector2(100, 200));
    EXPECT_EQ(touch.tapCount, 1);

    // From (100, 200) the finger passes (104, 195) and ends at (110, 190). The frame reports one
    // move with the total delta (10, -10), not just the last part of it.
    InputInjector::TouchMove(3, {104, 195});
    InputInjector::TouchMove(3, {110, 190});
    Frame();
    touch = Only();
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_EQ(touch.position, Vector2(110, 190));
    EXPECT_EQ(touch.deltaPosition, Vector2(10, -10)); // both moves of the frame together
    EXPECT_NEAR(touch.deltaTime, 1.0 / 60.0, 1e-6);

    Frame();
    touch = Only();
    EXPECT_EQ(touch.phase, TouchPhase::Stationary);
    EXPECT_EQ(touch.deltaPosition, Vector2::Zero());

    // A lifted finger stays listed for one more frame as Ended, and only the frame after that
    // drops the count to 0.
    InputInjector::TouchUp(3, {110, 190});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenOverTwo) {
    InputInjector::TouchDown(0, {50, 50});
    // The release arrives in the same frame as the press, so it is held back one frame. Otherwise
    // game code that looks for Began would miss the tap.
    InputInjector::TouchUp(0, {50, 50});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsAsDoubleTap) {
    // Each round takes two frames, so the second press follows the first release by one 1/60 s
    // frame at the same spot, and tapCount goes from 1 to 2.
    for (int tap = 1; tap <= 2; ++tap) {
        InputInjector::TouchDown(0, {50, 50});
        Frame();
        EXPECT_EQ(Only().tapCount, tap);
        InputInjector::TouchUp(0, {50, 50});
        Frame();
    }
    // A full second of pause breaks the series, so the next press counts as tap 1 and not 3.
    runtime.StepSeconds(1.0);
    InputInjector::TouchDown(0, {50, 50});
    Frame();
    EXPECT_EQ(Only().tapCount, 1);
}

TEST_F(InputTest, FingersAreListedInTheOrderTheyTouchedDown) {
    // The higher id goes down first, so a list sorted by finger id would fail here.
    InputInjector::TouchDown(7, {10, 10});
    Frame();
    InputInjector::TouchDown(2, {20, 20});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, FirstFingerActsAsTheLeftMouseButton) {
    InputInjector::TouchDown(4, {30, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
    InputInjector::TouchDown(5, {300, 400}); // a second finger leaves the mouse alone
    InputInjector::TouchMove(4, {35, 45});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(35, 45, 0));
    InputInjector::TouchUp(4, {35, 45});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// Down holds for the first frame only, the held state for the first two, and Up for the third
// only. The same button can also be read as a key through KeyCode::Mouse1.
TEST_F(InputTest, MouseButtonEdgesLastOneFrame) {
    InputInjector::MouseDown(1, {5, 6});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Input::MousePosition(), Vector3(5, 6, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    InputInjector::MouseUp(1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, ClickWithinOneFrameIsNotLost) {
    InputInjector::MouseDown(0, {5, 5});
    InputInjector::MouseUp(0);
    InputInjector::MouseMove({9, 9}); // after the release: waits with it
    // Order is kept across the split: the press is seen at (5, 5), and the later move to (9, 9)
    // shows up with the release. Applying the move at once would report the click at the wrong
    // place.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(5, 5, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(9, 9, 0));
}

TEST_F(InputTest, KeysAndScrollAreReadPerFrame) {
    InputInjector::KeyDown(KeyCode::LeftShift);
    InputInjector::KeyDown(KeyCode::BackQuote);
    // Scroll events within a frame add up, 1 + 2 = 3, and the sum is back at zero in the next
    // frame.
    InputInjector::MouseScroll({0, 1});
    InputInjector::MouseScroll({0, 2});
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
    InputInjector::KeyUp(KeyCode::BackQuote);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
    EXPECT_FALSE(Input::GetKey(KeyCode::BackQuote));
    // LeftShift was never released, so AnyKey stays true although BackQuote has gone up.
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2::Zero());
}

TEST_F(InputTest, MouseStandsInForOneTouch) {
    ASSERT_TRUE(Input::MouseAsTouch());
    InputInjector::MouseDown(0, {40, 50});
    Frame();
    Touch touch = Only();
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.position, Vector2(40, 50));
    InputInjector::MouseMove({60, 50});
    Frame();
    touch = Only();
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_EQ(touch.deltaPosition, Vector2(20, 0));
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::TouchSupported());

    Input::SetMouseAsTouch(false);
    InputInjector::MouseDown(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseStandInStepsAsideForARealFinger) {
    InputInjector::MouseDown(0, {40, 50});
    Frame();
    InputInjector::TouchDown(1, {500, 500});
    // The real finger takes index 0, while the mouse's touch is listed once more as Canceled, so
    // code following it learns that it is over. One frame later only finger 1 is left.
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Only().fingerId, 1);
}

TEST_F(InputTest, BadQueriesAndEventsAreRefusedWithAnError) {
    // The five errors are this query without a touch, the negative finger, button 9, a mouse
    // button sent as a key, and the NaN position. GetMouseButton(42) comes after the count and is
    // not among them.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    InputInjector::TouchDown(-1, {0, 0});
    InputInjector::MouseDown(9);
    InputInjector::KeyDown(KeyCode::Mouse0);
    InputInjector::MouseMove({std::nanf(""), 0});
    Frame();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 5);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_FALSE(Input::GetMouseButton(42));
}

// Feeds input for the first time from inside the input stage, which makes the input system then.
class LateFeeder final : public EngineSystem {
public:
    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::Input) return;
        // Counts Input stages only, so a Step that ran this system twice would show as an extra
        // count.
        ++inputStages;
        InputInjector::KeyDown(KeyCode::Space);
    }
    int Order() const override { return 500; }
    int inputStages = 0;
};

TEST(InputMadeDuringAStage, DoesNotRunTheOtherSystemsTwice) {
    Runtime runtime;
    LateFeeder feeder;
    runtime.AddSystem(&feeder);
    runtime.Step();
    EXPECT_EQ(feeder.inputStages, 1);
    runtime.Step(); // the input system has joined: the key fed last frame is read now
    EXPECT_EQ(feeder.inputStages, 2);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The feeder is declared after the runtime and so destroyed before it. Taking it out first
    // keeps the runtime from being left with the address of a dead system.
    runtime.RemoveSystem(&feeder);
}

// Needs a moment when no Runtime exists. An event is then dropped with a warning, while queries
// quietly answer false or zero.
TEST(InputWithoutRuntime, AnswersNoAndDropsEvents) {
    LogCapture log;
    InputInjector::KeyDown(KeyCode::Space);
    EXPECT_TRUE(log.Contains("[InputInjector] KeyDown ignored", LogLevel::Warning));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
}

} // namespace
