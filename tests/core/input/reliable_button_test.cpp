/*
 * Drives a ReliableButton with injected touches and counts its clicks. Touch events only take
 * effect when Frame runs, so the tests decide which events the button sees together. That grouping
 * is what matters here: leaving the button and lifting within one frame counts as a click, leaving
 * it a frame earlier does not.
 */
#include "core/input/reliable_button.h"

#include "engine/ui/ui_test_world.h"

namespace {

using namespace Engine;
using namespace Engine::UITestWorld;
using Veltra::ReliableButton;

class ReliableButtonTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        button = MakeImage("button", Root(), {200, 150}, {100, 100})->GetGameObject()->AddComponent<ReliableButton>();
        button->onClick.Add([this] { ++clicks; });
        Frame();
    }

    void Press() {
        InputInjector::TouchDown(0, kOn);
        Frame();
    }

    static constexpr Vector2 kOn{200, 150};
    static constexpr Vector2 kOff{380, 20};
    ReliableButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ReliableButtonTest, SlidingOffAsTheFingerLiftsStillClicksOnce) {
    Press();
    // Move and lift share one Frame; the click then comes from the pointer exit, which the log
    // line confirms.
    InputInjector::TouchMove(0, kOff);
    InputInjector::TouchUp(0, kOff);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count("OnPointerExit submitting after drag away"), 1);
}

TEST_F(ReliableButtonTest, AnOrdinaryTapClicksOnce) {
    Press();
    InputInjector::TouchUp(0, kOn);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count("OnPointerExit submitting after drag away"), 0);
}

TEST_F(ReliableButtonTest, LiftingElsewhereInALaterFrameDoesNotClick) {
    Press();
    InputInjector::TouchMove(0, kOff);
    // This extra Frame delivers the exit while the finger is still down, so nothing is submitted.
    Frame();
    InputInjector::TouchUp(0, kOff);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ReliableButtonTest, ADisabledButtonDoesNotClickWhenSlidOff) {
    button->SetInteractable(false);
    Press();
    InputInjector::TouchMove(0, kOff);
    InputInjector::TouchUp(0, kOff);
    Frame();
    EXPECT_EQ(clicks, 0);
}

} // namespace
