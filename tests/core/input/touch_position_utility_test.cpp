/*
 * Checks how TouchPositionUtility measures movement over a sliding time window, with the clock
 * stepped by hand. The delta runs to the newest position from the last one that aged out, or from
 * the oldest remembered if none has.
 */
#include "core/input/touch_position_utility.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::TouchPositionUtility;

class TouchPositionUtilityTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(TouchPositionUtilityTest, DeltaSpansTheWindowOnceOlderPositionsAgeOut) {
    TouchPositionUtility fling;
    fling.AddPosition(0);
    runtime.Step(0.2);
    fling.AddPosition(10);
    EXPECT_FLOAT_EQ(fling.GetPositionDelta(), 10);
    runtime.Step(0.6);
    // At 0.8 s the 0.5 s window starts at 0.3 s, so 0 and 10 have aged out. The later one, 10,
    // stays as the starting point: 30 - 10 = 20.
    fling.AddPosition(30);
    EXPECT_FLOAT_EQ(fling.GetPositionDelta(), 20);
    EXPECT_EQ(fling.WayBackPosition(), 10.0f);
    ASSERT_EQ(fling.RememberedPositions().size(), 1u);
    EXPECT_EQ(fling.RememberedPositions().front().Position, 30.0f);
}

TEST_F(TouchPositionUtilityTest, NoMovementToMeasureGivesZero) {
    TouchPositionUtility fling;
    EXPECT_EQ(fling.GetPositionDelta(), 0);
    fling.AddPosition(42);
    EXPECT_EQ(fling.GetPositionDelta(), 0);
    runtime.Step(0.1);
    fling.AddPosition(50);
    fling.Clear();
    EXPECT_EQ(fling.GetPositionDelta(), 0);
    EXPECT_FALSE(fling.WayBackPosition());
    EXPECT_TRUE(fling.RememberedPositions().empty());

    TouchPositionUtility instant(0);
    for (float position : {5.0f, 20.0f, -7.0f}) {
        instant.AddPosition(position);
        EXPECT_EQ(instant.GetPositionDelta(), 0) << position;
        runtime.Step(0.05);
    }
}

TEST_F(TouchPositionUtilityTest, AWindowThatIsNotANumberOfSecondsIsRefused) {
    TouchPositionUtility fling(-1);
    // NaN fails every ordered comparison, so testing for negative values alone would not catch it.
    fling.SetSecondsToRemember(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fling.SecondsToRemember(), 0.5f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

} // namespace
