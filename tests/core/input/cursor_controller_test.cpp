/*
 * Drives the cursor controller with injected keys and reads the engine's global cursor state.
 * Captured means locked and hidden, free means unlocked and shown, and a mixture is neither. Start
 * and key handling both happen in runtime.Step, so the state is checked after one.
 */
#include "core/input/cursor_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/cursor.h"
#include "engine/input/input_injector.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::CursorController;

class CursorControllerTest : public ::testing::Test {
protected:
    CursorController* MakeController(bool applyOnStart) {
        auto* controller = GameObject::Create("Cursor")->AddComponent<CursorController>();
        // Set before the first step, because that is when it is read.
        controller->applyOnStart = applyOnStart;
        return controller;
    }
    static bool Free() { return Cursor::LockState() == CursorLockMode::None && Cursor::Visible(); }
    static bool Captured() { return Cursor::LockState() == CursorLockMode::Locked && !Cursor::Visible(); }

    Runtime runtime;
    LogCapture log;
};

TEST_F(CursorControllerTest, LocksAtStartOncePerRun) {
    CursorController* first = MakeController(true);
    // Adding the controller alone changes nothing yet.
    EXPECT_TRUE(Free());
    runtime.Step();
    EXPECT_TRUE(Captured());
    EXPECT_TRUE(CursorController::DidInitialize());

    // Freed by hand, so that a second capture would show.
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    Object::Destroy(first->GetGameObject());
    runtime.Step();
    // The initialised flag belongs to the run and not to a controller, so this new one leaves the
    // cursor alone.
    MakeController(true);
    runtime.Step();
    EXPECT_TRUE(Free());
}

TEST_F(CursorControllerTest, ShiftBackQuoteToggles) {
    MakeController(false);
    runtime.Step();
    EXPECT_TRUE(Free());

    InputInjector::KeyDown(KeyCode::BackQuote); // without shift
    runtime.Step();
    InputInjector::KeyUp(KeyCode::BackQuote);
    runtime.Step();
    EXPECT_TRUE(Free());

    // Shift stays down for the rest of the test.
    InputInjector::KeyDown(KeyCode::LeftShift);
    for (bool captured : {true, false, true}) {
        InputInjector::KeyDown(KeyCode::BackQuote);
        runtime.Step();
        // Without the release and a step of its own, the next press would not count as a new one.
        InputInjector::KeyUp(KeyCode::BackQuote);
        runtime.Step();
        EXPECT_EQ(Captured(), captured);
    }
    // Locked but shown counts as free: the toggle captures it.
    Cursor::SetVisible(true);
    InputInjector::KeyDown(KeyCode::BackQuote);
    runtime.Step();
    EXPECT_TRUE(Captured());
}

} // namespace
