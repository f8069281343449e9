/*
 * Checks the easing functions against hand-worked numbers, mostly on the range 0 to 1, where the
 * result equals the curve's own factor. Scalar curves are reached through the table
 * Interpolation::Mode or called directly, vector overloads are called directly, and the Bezier and
 * inverse-lerp helpers have tests of their own. No state passes between the tests, so their order
 * does not matter. What happens outside times 0 to 1 differs from curve to curve and from scalar
 * to vector form, and much of the checking is about that.
 */
#include "ui/easing/interpolation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using Veltra::UI::InterpelationType;
using Veltra::UI::Interpolation;

// Every curve from 0 to 1 at its ends, outside them and at the telling points between.
TEST(InterpolationTest, EachCurveAtItsEndsAndSamplePoints) {
    struct Case {
        InterpelationType type;
        float time;
        float expected;
        // Zero demands an exact match, which suits clamped ends; elsewhere the tolerance covers
        // float rounding or an expected value written with few digits.
        float tolerance;
    };
    // Cubic at 0.5 gives 1 - 0.5^3 = 0.875, and Bounce at 1 / 2.75 gives 7.5625 / 2.75^2 = 1.
    // Elastic does not meet its ends: it starts near 0.46, and at time 1 the tolerance accepts
    // 0.9985 to 0.9995, so a result of exactly 1 would fail.
    const std::vector<Case> cases{
        {InterpelationType::Lerp, -1, 0, 0},         {InterpelationType::Lerp, 0.25f, 0.25f, 1e-6f},
        {InterpelationType::Lerp, 2, 1, 0},          {InterpelationType::SmoothStep, 0, 0, 0},
        {InterpelationType::SmoothStep, 0.5f, 0.5f, 1e-6f}, {InterpelationType::SmoothStep, 3, 1, 0},
        {InterpelationType::Spring, 0, 0, 1e-6f},     {InterpelationType::Spring, 0.5f, 1.05f, 0.005f},
        {InterpelationType::Spring, 1, 1, 1e-6f},     {InterpelationType::Spring, 5, 1, 1e-6f},
        {InterpelationType::Sine, 0.5f, 0.70711f, 1e-4f}, {InterpelationType::Sine, -2, 0, 1e-6f},
        {InterpelationType::Sine, 1, 1, 1e-6f},       {InterpelationType::Cubic, 0.5f, 0.875f, 1e-6f},
        {InterpelationType::Cubic, 2, 1, 0},          {InterpelationType::Back, 0, 0, 1e-6f},
        {InterpelationType::Back, 0.5f, 1.0877f, 1e-3f}, {InterpelationType::Back, 1, 1, 1e-6f},
        {InterpelationType::Elastic, 0, 0.46f, 0.005f}, {InterpelationType::Elastic, 0.25f, 1.12f, 0.01f},
        {InterpelationType::Elastic, 0.5f, 1.03f, 0.01f}, {InterpelationType::Elastic, 1, 0.999f, 0.0005f},
        {InterpelationType::Bounce, 0, 0, 1e-6f},     {InterpelationType::Bounce, 1 / 2.75f, 1, 1e-5f},
        {InterpelationType::Bounce, 0.5f, 0.766f, 0.001f}, {InterpelationType::Bounce, 1, 1, 0},
        {InterpelationType::Bounce, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " at " << c.time);
        // Going through Mode also tests that each type is mapped to its own function.
        EXPECT_NEAR(Interpolation::Mode.at(c.type)(0, 1, c.time), c.expected, c.tolerance);
    }
    // The clamping ones never leave their range; the others are not clamped.
    EXPECT_GT(Interpolation::Back(0, 1, 2), 1);
    // Below zero the first arc simply goes on: 7.5625 * (-0.5)^2 = 1.89, well past the end value
    // 1.
    EXPECT_NEAR(Interpolation::Bounce(0, 1, -0.5f), 7.5625f * 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(Interpolation::Spring(5, 10, 1), 10);
    EXPECT_FLOAT_EQ(Interpolation::Spring(5, 10, 0), 5);
}

// The vector forms apply one factor to every component; those that clamp also clamp it.
TEST(InterpolationTest, VectorCurvesMoveEveryComponentByOneFactor) {
    // The spans 4, 10 and 4 have different starts, so a mixed-up component shows. Cubic's factor
    // 0.875 gives 0 + 3.5, 10 + 8.75 and -2 + 3.5.
    const Vector3 from{0, 10, -2}, to{4, 20, 2};
    const Vector3 half = Interpolation::Cubic(from, to, 0.5f);
    EXPECT_NEAR(half.x, 3.5f, 1e-5f);
    EXPECT_NEAR(half.y, 18.75f, 1e-5f);
    EXPECT_NEAR(half.z, 1.5f, 1e-5f);
    EXPECT_NEAR(Interpolation::Back(from, to, 0.5f).x, 4 * 1.0877f, 5e-3f);
    // The scalar form returns a factor of 1.89 here; the vector form limits it to 1 and so lands
    // on to.x.
    EXPECT_FLOAT_EQ(Interpolation::Bounce(from, to, -0.5f).x, 4);
    EXPECT_NEAR(Interpolation::Elastic(from, to, 0).y, 10 + 10 * 0.46f, 0.05f);
}

TEST(InterpolationTest, BezierPointsAndCurvesByTheirControlPoints) {
    EXPECT_FLOAT_EQ(Interpolation::Bezier(std::vector<float>{}, 0.5f), 0);
    EXPECT_FLOAT_EQ(Interpolation::Bezier(std::vector<float>{7}, 0.5f), 7);
    // Two points extrapolate; three clamp.
    EXPECT_FLOAT_EQ(Interpolation::Bezier(std::vector<float>{2, 4}, 1.5f), 1.5f * 4 - 0.5f * 2);
    EXPECT_FLOAT_EQ(Interpolation::Bezier(std::vector<float>{2, 4, 9}, 1.5f), 9);
    EXPECT_FLOAT_EQ(Interpolation::BezierPoint(0, 1, 2, 3, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(Interpolation::BezierPoint(0, 1, 2, 3, 4, 0.5f), 2);
    // Six points take the binomial form: a straight row of points gives a point on the row.
    const std::vector<float> row{0, 1, 2, 3, 4, 5};
    EXPECT_NEAR(Interpolation::Bezier(row, 0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(Interpolation::Bezier(row, 3), 5, 1e-5f);
    const Vector3 end = Interpolation::Bezier(std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {2, 0, 4}}, 1);
    EXPECT_FLOAT_EQ(end.x, 2);
    EXPECT_FLOAT_EQ(end.z, 4);
    // The first argument counts points, not the degree: 6 points make degree 5, and 5 over 2 is
    // 10, where 6 over 2 would be 15.
    EXPECT_EQ(Interpolation::BinomialCoefficient(6, 2), 10);
    EXPECT_EQ(Interpolation::BinomialCoefficient(6, 0), 1);
}

// Only the distance from `from` counts, at most the whole way.
TEST(InterpolationTest, InverseLerpMeasuresTheDistanceFromTheStart) {
    const Vector3 from{0, 0, 0}, to{2, 0, 0};
    EXPECT_FLOAT_EQ(Interpolation::InverseLerp(from, to, {1, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(Interpolation::InverseLerp(from, to, {5, 0, 0}), 1);
    EXPECT_FLOAT_EQ(Interpolation::InverseLerp(from, to, {-2, 0, 0}), 1);
    // Start and end coincide, so there is no length to divide by, and the result is 0.
    EXPECT_FLOAT_EQ(Interpolation::InverseLerp(from, from, {1, 0, 0}), 0);
}

} // namespace
