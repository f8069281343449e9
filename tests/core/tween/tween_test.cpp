/*
 * Checks the easing curves on their own and then whole tweens run by the runtime's clock. A
 * created tween is picked up by one shared Tweener, which advances it on each step and calls its
 * update and completion callbacks. Tests configure a tween after creating it and before the first
 * step, then compare progress, value or callback counts with hand-worked numbers. They also cover
 * looping, pausing, cancelling, callbacks that throw or create tweens, and survival across a scene
 * load.
 */
#include "core/tween/tween.h"

#include "core/tween/tweener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra::Tweening;

TEST(ScaleFuncsTest, CurvesAtTheirEndsAndMidpoints) {
    struct Case {
        const char* name;
        ScaleFunc curve;
        // Expected results at 0.25, 0.5 and 0.75. For example, QuadraticEaseOut at 0.25 is 1 -
        // 0.75 * 0.75 = 0.4375.
        float quarter, half, threeQuarters;
    };
    const Case cases[] = {
        {"Linear", ScaleFuncs::Linear, 0.25f, 0.5f, 0.75f},
        {"QuadraticEaseIn", ScaleFuncs::QuadraticEaseIn, 0.0625f, 0.25f, 0.5625f},
        {"QuadraticEaseOut", ScaleFuncs::QuadraticEaseOut, 0.4375f, 0.75f, 0.9375f},
        {"QuadraticEaseInOut", ScaleFuncs::QuadraticEaseInOut, 0.125f, 0.5f, 0.875f},
        {"CubicEaseIn", ScaleFuncs::CubicEaseIn, 0.015625f, 0.125f, 0.421875f},
        {"CubicEaseOut", ScaleFuncs::CubicEaseOut, 0.578125f, 0.875f, 0.984375f},
        {"CubicEaseInOut", ScaleFuncs::CubicEaseInOut, 0.0625f, 0.5f, 0.9375f},
        {"QuarticEaseIn", ScaleFuncs::QuarticEaseIn, 0.00390625f, 0.0625f, 0.31640625f},
        {"QuarticEaseOut", ScaleFuncs::QuarticEaseOut, 0.68359375f, 0.9375f, 0.99609375f},
        {"QuarticEaseInOut", ScaleFuncs::QuarticEaseInOut, 0.03125f, 0.5f, 0.96875f},
        {"QuinticEaseIn", ScaleFuncs::QuinticEaseIn, 0.0009765625f, 0.03125f, 0.2373046875f},
        {"QuinticEaseOut", ScaleFuncs::QuinticEaseOut, 0.7626953125f, 0.96875f, 0.9990234375f},
        {"QuinticEaseInOut", ScaleFuncs::QuinticEaseInOut, 0.015625f, 0.5f, 0.984375f},
        {"SineEaseIn", ScaleFuncs::SineEaseIn, 0.0761205f, 0.2928932f, 0.6173166f},
        {"SineEaseOut", ScaleFuncs::SineEaseOut, 0.3826834f, 0.7071068f, 0.9238795f},
        {"SineEaseInOut", ScaleFuncs::SineEaseInOut, 0.1464466f, 0.5f, 0.8535534f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0), 0, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(0.25f), c.quarter, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(0.5f), c.half, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(0.75f), c.threeQuarters, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(1), 1, 1e-6f) << c.name;
    }
}

TEST(ScaleFuncsTest, PowerFormsServeAnyPowerAndDoNotClamp) {
    // 0.5 to the 6th is 0.015625 and to the 7th 0.0078125. Testing an even and an odd power
    // catches a sign slip in the mirrored half.
    EXPECT_NEAR(ScaleFuncs::EaseOutPower(0.5f, 6), 1 - 0.015625f, 1e-6f);
    EXPECT_NEAR(ScaleFuncs::EaseOutPower(0.5f, 7), 1 - 0.0078125f, 1e-6f);
    // In the second half the distance left is doubled before the power is taken: 2 * (1 - 0.75) =
    // 0.5, then half of 0.5 to the 6th is subtracted from 1.
    EXPECT_NEAR(ScaleFuncs::EaseInOutPower(0.75f, 6), 1 - 0.5f * 0.015625f, 1e-6f);
    EXPECT_NEAR(ScaleFuncs::EaseInPower(2, 3), 8, 1e-6f);
    // Input 2 lies past the end and is not clamped: 1 - (1 - 2) squared is 0, just as 2 cubed
    // above is 8.
    EXPECT_NEAR(ScaleFuncs::QuadraticEaseOut(2), 0, 1e-6f);
}

class TweenTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(TweenTest, ProgressOverFramesOfTheTestClock) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> configure;
        std::vector<double> frames;
        std::vector<float> progress;
    };
    // Progress follows the summed frames. Delayed: 0.3 s is within the 0.5 s delay, then 0.7 - 0.5
    // = 0.2. There and back: 1.5 s is halfway home, at 0.5. Repeated: 1.25 s carries 0.25 into the
    // second pass, so no time is lost at the turn. A zero duration completes on its first frame
    // with progress 0.
    const Case cases[] = {
        {"plain", [](Tween& t) { t.time = 1; }, {0.25, 0.25, 0.5}, {0.25f, 0.5f, 1}},
        {"delayed", [](Tween& t) { t.time = 1, t.delay = 0.5f; }, {0.3, 0.4, 0.5, 0.3}, {0, 0.2f, 0.7f, 1}},
        {"there and back", [](Tween& t) { t.time = 1, t.pingPong = true; }, {0.5, 1, 0.5}, {0.5f, 0.5f, 0}},
        {"repeated", [](Tween& t) { t.time = 1, t.loopCount = 1; }, {0.5, 0.75, 0.75}, {0.5f, 0.25f, 1}},
        {"no duration", [](Tween& t) { t.time = 0; }, {0.1}, {0}},
    };
    for (const Case& c : cases) {
        auto tween = Tween::Create();
        c.configure(*tween);
        int completions = 0;
        tween->OnComplete = [&completions](Tween&) { ++completions; };
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Looked at before each step, so a completion ahead of the last frame fails the case.
            EXPECT_EQ(completions, 0) << c.name << " frame " << i;
            runtime.Step(c.frames[i]);
            EXPECT_NEAR(tween->t(), c.progress[i], 1e-5f) << c.name << " frame " << i;
        }
        EXPECT_TRUE(tween->IsComplete()) << c.name;
        // An extra frame shows that a finished tween does not call OnComplete again.
        runtime.Step();
        EXPECT_EQ(completions, 1) << c.name;
        tween->Cancel(); // its callback refers to this case's counter
    }
    EXPECT_EQ(Tweener::Shared()->ActiveCount(), 0);
}

TEST_F(TweenTest, PingPongWithLoopsAndDelays) {
    auto tween = Tween::Create();
    tween->time = 1;
    tween->pingPong = true;
    tween->loopCount = 1;
    tween->delay = 0.25f;
    tween->delayOnLoop = true;
    std::vector<float> progress;
    int completions = 0;
    tween->OnUpdate = [&progress](Tween& t) { progress.push_back(t.t()); };
    tween->OnComplete = [&completions](Tween& t) {
        ++completions;
        EXPECT_EQ(t.t(), 0); // a there-and-back tween ends home
    };
    // Each pass takes one 0.25 s delay frame and eight frames for the two-second trip, nine
    // updates in all. Two passes use 18 of the 20 frames, and the last two must add nothing to the
    // record.
    runtime.StepFrames(20, 0.25);
    const std::vector<float> pass{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    std::vector<float> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end()); // the repeat waits its delay at 0 first
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweener::Shared()->ActiveCount(), 0);
}

TEST_F(TweenTest, ValueFollowsTheRangeAndTheCurve) {
    auto ranged = Tween::Create();
    ranged->time = 1;
    ranged->rangeStart = 10;
    ranged->rangeEnd = 20;
    auto defaulted = Tween::Create();
    defaulted->time = 1;
    // No range is given here, so start and end supply it, and rangeStart reads 4 after the first
    // step. Halfway, the quadratic curve gives 0.25, hence 4 + 0.25 * 4 = 5.
    defaulted->start = 4;
    defaulted->end = 8;
    defaulted->EaseType = ScaleFuncs::QuadraticEaseIn;
    runtime.Step(0.5);
    EXPECT_FLOAT_EQ(ranged->Value(), 15);
    EXPECT_FLOAT_EQ(defaulted->Value(), 5);
    EXPECT_EQ(defaulted->rangeStart, 4);
}

TEST_F(TweenTest, PauseHoldsCancelDropsAndFinishEndsThePass) {
    auto paused = Tween::Create();
    paused->time = 1;
    auto cancelled = Tween::Create();
    cancelled->time = 1;
    auto finished = Tween::Create();
    finished->time = 1;
    finished->pingPong = true;
    bool cancelledCompleted = false;
    cancelled->OnComplete = [&](Tween&) { cancelledCompleted = true; };
    runtime.Step(0.25);

    paused->SetPaused(true);
    cancelled->Cancel();
    // Finish jumps to where the tween would have ended, which for a there-and-back tween is 0 and
    // not 1.
    finished->Finish();
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(paused->t(), 0.25f);
    EXPECT_TRUE(finished->IsComplete());
    EXPECT_EQ(finished->t(), 0);
    // Only the paused tween is left: pausing keeps it in the Tweener, while the cancelled and
    // finished ones are gone.
    EXPECT_EQ(Tweener::Shared()->ActiveCount(), 1);

    paused->SetPaused(false);
    runtime.Step(0.25);
    // 0.25 before the pause plus 0.25 after it; the frame spent paused is not made up.
    EXPECT_FLOAT_EQ(paused->t(), 0.5f);
    EXPECT_FALSE(cancelledCompleted);
}

TEST_F(TweenTest, CallbacksMayStartTweensAndOneThatThrowsEndsOnlyItsOwn) {
    std::shared_ptr<Tween> follower;
    auto leader = Tween::Create();
    leader->time = 0.5f;
    // The new tween is created while the Tweener is in the middle of its pass, so its list of
    // tweens must tolerate growing during the update.
    leader->OnComplete = [&follower](Tween&) {
        follower = Tween::Create();
        follower->time = 1;
    };
    auto broken = Tween::Create();
    broken->time = 1;
    // The exception must be logged and cancel this tween alone, without stopping the pass or
    // reaching the caller of Step.
    broken->OnUpdate = [](Tween&) { throw std::runtime_error("sprite gone"); };
    runtime.Step(0.5);
    ASSERT_TRUE(follower);
    EXPECT_TRUE(follower->initialized()); // updated in the same pass
    EXPECT_TRUE(broken->IsCanceled());
    EXPECT_TRUE(log.Contains("sprite gone", LogLevel::Error));
    runtime.Step(0.5);
    // The follower lasts one second and reaches 1 after this 0.5 s step because it was also
    // advanced by the 0.5 s frame that created it.
    EXPECT_FLOAT_EQ(follower->t(), 1);
}

TEST_F(TweenTest, OneHiddenTweenerPerRunSurvivesSceneLoads) {
    Scenes::Register({"Barn", 0, [](Scene) {}});
    // The returned handle is dropped; the call is made before Shared so that tween creation and
    // direct access must agree on one Tweener.
    Tween::Create();
    Tweener* shared = Tweener::Shared();
    EXPECT_EQ(shared->GetGameObject()->GetName(), "_Tweener");
    Scenes::Load("Barn");
    runtime.Step();
    EXPECT_EQ(Tweener::Shared(), shared);
    // An unchanged pointer alone would not reveal a duplicate, so the instances are counted too.
    EXPECT_EQ(FindObjectsOfType<Tweener>().size(), 1u);
}

} // namespace
