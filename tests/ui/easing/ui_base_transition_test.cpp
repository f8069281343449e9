#include "ui/easing/movement_transition.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Veltra::UI::InterpelationType;
using Veltra::UI::MovementTransition;

// A panel that slides from x 0 (closed) to x 10 (open) in world space, over 60 frames a second.
struct Panel {
    Runtime runtime;
    LogCapture log;
    MovementTransition* transition = nullptr;

    Panel() {
        GameObject* panel = GameObject::Create("Panel");
        transition = panel->AddComponent<MovementTransition>();
        transition->UseGlobal = true;
        transition->openPosition = {10, 0, 0};
        panel->SetActive(false);
        // A frame has a frame time: a transition starts from one.
        runtime.Step();
    }
    float X() const { return transition->GetTransform()->Position().x; }
    bool Awake() const { return transition->GetGameObject()->ActiveSelf(); }
};

// A sleeping panel wakes fully closed, opens in 30 frames, and closing puts it to sleep again.
TEST(UIBaseTransitionTest, ShowingWakesThePanelClosedAndHidingPutsItToSleep) {
    Panel panel;
    panel.transition->SetValue(0.6f);
    panel.transition->SetShowing(true);
    EXPECT_TRUE(panel.Awake());
    EXPECT_NEAR(panel.transition->Value(), 1 / 30.0f, 1e-5f); // its first step runs at once
    panel.runtime.StepFrames(28);
    EXPECT_LT(panel.transition->Value(), 1);
    panel.runtime.Step();
    EXPECT_FLOAT_EQ(panel.transition->Value(), 1);
    EXPECT_FLOAT_EQ(panel.X(), 10);
    panel.runtime.Step();
    EXPECT_FALSE(panel.transition->IsAnimating());

    panel.transition->SetShowing(false);
    panel.runtime.StepFrames(31);
    EXPECT_FLOAT_EQ(panel.transition->Value(), 0);
    EXPECT_FLOAT_EQ(panel.X(), 0);
    EXPECT_FALSE(panel.Awake());
}

// Turned round at 0.8 with the straight curve, the hide starts from progress 0.2 and takes 0.4 s.
TEST(UIBaseTransitionTest, AReversalRunsBackFromWhereTheValueIs) {
    Panel panel;
    panel.transition->SetShowing(true);
    panel.runtime.StepFrames(23); // 24 steps of 1/30
    ASSERT_NEAR(panel.transition->Value(), 0.8f, 1e-4f);
    panel.transition->SetShowing(false); // its first step at once, then 23 frames: 0.4 s
    panel.runtime.StepFrames(22);
    EXPECT_GT(panel.transition->Value(), 0);
    panel.runtime.StepFrames(2);
    EXPECT_FLOAT_EQ(panel.transition->Value(), 0);
    EXPECT_FALSE(panel.Awake());
}

// The elastic curve overshoots from the first frame and still ends exactly open.
TEST(UIBaseTransitionTest, AnOvershootingCurveEndsExactlyAtItsEnd) {
    Panel panel;
    panel.transition->InterpelationType = InterpelationType::Elastic;
    panel.transition->SetShowing(true);
    EXPECT_NEAR(panel.transition->Value(), 0.69f, 0.01f);
    panel.runtime.StepFrames(31);
    EXPECT_FLOAT_EQ(panel.transition->Value(), 1);
}

// No duration lands at the end at once, also while the game is paused (no frame time at all),
// where the step would be 0 / 0 and never end.
TEST(UIBaseTransitionTest, ZeroDurationLandsAtOnceEvenWhilePaused) {
    Panel panel;
    panel.transition->Duration = 0;
    Time::SetTimeScale(0);
    panel.transition->SetShowing(true);
    EXPECT_FLOAT_EQ(panel.transition->Value(), 1);
    EXPECT_FALSE(panel.transition->IsAnimating());
    panel.transition->SetShowing(false);
    EXPECT_FLOAT_EQ(panel.transition->Value(), 0);
    EXPECT_FALSE(panel.Awake());
    EXPECT_TRUE(std::isfinite(panel.X()));
    Time::SetTimeScale(1);
}

} // namespace
