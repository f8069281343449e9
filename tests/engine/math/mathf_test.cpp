/*
 * Checks the scalar helpers in Mathf: rounding to int, wrapping and angles, interpolation,
 * smoothing and powers of two. The cases concentrate on inputs where a plain formula breaks, such
 * as ties, NaN, zero ranges, zero time steps and results too large for an int.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace Engine {
namespace {

TEST(Mathf, RoundingIsToEvenAndSaturates) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Casting a float outside the
    // int range, or NaN, is undefined in C++, so those inputs have fixed answers: the nearest int
    // limit, and 0 for NaN.
    const Case cases[] = {
        {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},    {-2.5f, -2, -3, -2},         {-0.4f, 0, -1, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},     {-1e20f, INT_MIN, INT_MIN, INT_MIN},
        {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
}

TEST(Mathf, WrappingAndAngles) {
    // The result stays in 0 to length even for negative input, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // The value climbs to 2 and comes back down, so 3 maps to 1. The full cycle is 4 long, which
    // makes 5 the same as 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // A half turn comes out as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The allowed step of 30 exceeds the 20 that remain, so it lands on the target as passed in,
    // 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, InterpolationClampsWhereItShould) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // Equal ends would mean dividing by zero, so the answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The integer overloads must not make mixed float/int literals ambiguous.
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 is tiny beside a million, while 0.0001 is too much
    // beside 1. Next to zero it shrinks so far that even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    // The velocity is passed by reference and carries over from call to call, so each motion needs
    // its own variable, reset before a new start.
    float velocity = 0.0f;
    float value = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // maxSpeed caps how fast it moves, in units per second.
    velocity = 0.0f;
    value = 0.0f;
    // 100 steps of 0.1 s at no more than 2 units per second cover at most 20. Passing 15 shows
    // that the cap slows the motion without stalling it.
    for (int frame = 0; frame < 100; ++frame) {
        const float next = Mathf::SmoothDamp(value, 100.0f, velocity, 1.0f, 2.0f, 0.1f);
        ASSERT_LE(next - value, 2.0f * 0.1f + 1e-4f);
        value = next;
    }
    EXPECT_GT(value, 15.0f);
}

TEST(Mathf, SmoothDampWithPausedTimeKeepsVelocityFinite) {
    float velocity = 3.0f;
    // With a time step of 0, deriving the velocity from distance over time would give 0 / 0.
    // Position and velocity must both stay as they were.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(velocity, 3.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
}

TEST(Mathf, PowersOfTwo) {
    // Anything below 1 gives 1, and exact powers stay as they are. Above 2^30 the next power would
    // be 2^31, which does not fit an int, so the answer is 0.
    const std::pair<int, int> next[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {(1 << 30) + 1, 0}};
    for (const auto& [value, expected] : next) EXPECT_EQ(Mathf::NextPowerOfTwo(value), expected) << value;
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    // Zero needs its own check, since it passes the usual test of value & (value - 1) being 0.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-4));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
}

} // namespace
} // namespace Engine
