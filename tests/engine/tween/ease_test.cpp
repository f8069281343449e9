/*
 * Checks the easing curves through EaseValue alone: exact values at both ends, finite values in
 * between, a table of known points, and the places where some curves leave the range 0..1.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Written out by hand: a new Ease value is not covered by the loop below until it is added here.
constexpr Ease kAll[] = {Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,
                         Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic,
                         Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,     Ease::OutBounce,
                         Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::Shake};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactly) {
    for (Ease ease : kAll) {
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(EaseValue(ease, 1), ease == Ease::Shake ? 0.0f : 1.0f) << static_cast<int>(ease);
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
        for (float t = 0.01f; t < 1; t += 0.01f) EXPECT_TRUE(std::isfinite(EaseValue(ease, t)));
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // InOutQuad gives 2 * 0.25² = 0.125 at 0.25, and mirrors it to 1 - 0.125 = 0.875 at 0.75.
    // OutBounce first touches 1 at 1 / 2.75, the end of its first arc.
    const Case cases[] = {
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutSine, 0.5f, 0.70710678f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f); // overshoots
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_NEAR(EaseValue(Ease::Shake, 0.125f), 1.0f, 0.01f); // swings out to the end value
    EXPECT_LT(EaseValue(Ease::Shake, 0.375f), 0.0f);          // and past the start
}

} // namespace
