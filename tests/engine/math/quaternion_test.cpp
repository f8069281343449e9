/*
 * Checks the conventions that callers of the quaternion class depend on: angles in degrees, Euler
 * triples read back within [0, 360), Z applied before X before Y, and a quaternion equal to its
 * negation. Rotations are mostly judged by what they do, either by turning an axis and comparing
 * through ExpectNear or by measuring the angle between two of them. Degenerate input, such as a
 * zero quaternion, opposite directions or a zero forward, has its own expectations. The tests
 * share no state and can run in any order.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The default tolerance suits vectors of about unit length; callers comparing degrees pass a wider
// one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
        << actual.ToString() << " vs " << expected.ToString();
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, out;
    };
    // Outputs differ from inputs only where an angle leaves [0, 360): -45 reads back as 315, -80
    // as 280 and 450 as 90.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{0, 0, 90}, {0, 0, 90}},         {{0, 0, 180}, {0, 0, 180}},
        {{0, 0, 270}, {0, 0, 270}},      {{0, 0, -45}, {0, 0, 315}},       {{30, 0, 0}, {30, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},      {{0, 135, 0}, {0, 135, 0}},       {{10, 20, 30}, {10, 20, 30}},
        {{45, 200, 300}, {45, 200, 300}}, {{-80, 10, 170}, {280, 10, 170}}, {{0, 0, 450}, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.ToString());
        ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesKeepTheRotationAtTheXLimit) {
    // X of +-90 locks Y and Z together, and X beyond 90 has another triple; the rotation must survive.
    const Vector3 inputs[] = {{90, 30, 60}, {-90, 10, 0}, {120, 40, 10}, {89.9f, 15, 25}};
    for (const Vector3& in : inputs) {
        SCOPED_TRACE(in.ToString());
        const Quaternion q = Quaternion::Euler(in);
        // Compares rotations, not triples: {120, 40, 10} is the same rotation as {60, 220, 190},
        // so the angles may differ while nothing turned.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f);
        const Vector3 angles = q.EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            // The upper bound is strict because a tiny negative angle plus 360 rounds to exactly
            // 360 in float.
            EXPECT_LT(angles[axis], 360.0f);
        }
    }
}

TEST(Quaternion, RotatesZThenXThenY) {
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Up(), Vector3::Forward());
    // Z first takes Right to Up, X then takes Up to Forward, Y then takes Forward to Right.
    ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right());
    // The rightmost factor acts first, so this product turns about Z, then X, then Y.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(20, Vector3::Right()) *
                                Quaternion::AngleAxis(70, Vector3::Forward());
    EXPECT_EQ(Quaternion::Euler(20, 40, 70), composed);
}

TEST(Quaternion, EqualityTreatsNegatedAsSame) {
    // The half angle is 135 degrees, giving z 0.707 and w -0.707; for -90 both signs are flipped.
    const Quaternion q = Quaternion::AngleAxis(270, Vector3::Forward());
    EXPECT_EQ(q, Quaternion::AngleAxis(-90, Vector3::Forward()));
    EXPECT_NE(q, Quaternion::AngleAxis(90, Vector3::Forward()));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(Quaternion, AngleSlerpAndRotateTowards) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 0, 120);
    EXPECT_NEAR(Quaternion::Angle(from, to), 120.0f, 1e-3f);
    // The cosine of half this angle rounds to 1 in float, so an arc cosine of the plain dot
    // product would give 0.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::Euler(0, 0, 0.01f)), 0.01f, 1e-4f);
    EXPECT_EQ(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0, 0, 30));
    EXPECT_EQ(Quaternion::Slerp(from, to, 2.0f), to);
    EXPECT_EQ(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 0, 60));
    // The short way round from 350 to 10 degrees passes through 0, not 180.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.5f), from);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 45), Quaternion::Euler(0, 0, 45));
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 500), to);
}

TEST(Quaternion, FromToAndLookRotation) {
    // The last two pairs point in opposite directions, where the cross product is zero and gives
    // no axis to turn about. Lengths vary, so the inputs need not be normalized.
    const std::pair<Vector3, Vector3> pairs[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-3, 0, 1}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-2, 0, 0}}};
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(from.ToString() + " -> " + to.ToString());
        ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());
    }
    const Vector3 forward = Vector3(1, 0, 1).Normalized();
    const Quaternion look = Quaternion::LookRotation(forward, Vector3::Up());
    ExpectNear(look * Vector3::Forward(), forward);
    ExpectNear(look * Vector3::Up(), Vector3::Up());
    // With forward parallel to up there is no sideways axis to derive, yet forward must still be
    // honoured.
    ExpectNear(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

} // namespace
} // namespace Engine
