/*
 * Checks the length, angle, cone and plane helpers of MathUtils, then its camera frustum. The
 * frustum tests share a square 90 degree view from 1 to 10 along +Z, so the half width at depth z
 * is z itself. Corners, normals and nearest points can therefore be worked out by hand.
 */
#include "core/math/math_utils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Engine;
using Veltra::Utilities::MathUtils;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_TRUE(Vector3::Approximately(actual, expected, 1e-4f))
        << what << ": " << actual.ToString() << " != " << expected.ToString();
}

TEST(MathUtilsTest, LengthsConvertBetweenMetresFeetAndInches) {
    float feet = 0, inches = 0;
    // 1.8 m is 70.87 inches, or 5 feet and 10.87 inches. The expected 10 shows that the rest is
    // cut to whole inches, not rounded.
    MathUtils::MetersToFeetAndInches(1.8f, feet, inches);
    EXPECT_EQ(feet, 5);
    EXPECT_EQ(inches, 10);
    EXPECT_NEAR(MathUtils::FeetAndInchesToMeters(5, 10), 1.778f, 1e-6f);
    EXPECT_NEAR(MathUtils::MetersToInches(1), 39.3701f, 1e-5f);
    EXPECT_NEAR(MathUtils::InchesToMeters(100), 2.54f, 1e-6f);
}

TEST(MathUtilsTest, AnglesWrapIntoHalfTurns) {
    struct Case {
        float angle, wrapped;
    };
    // 180 and -180 both stay as they are. 1e9 is 2777778 * 360 - 80, and a float holds it exactly.
    for (Case c : {Case{540, 180}, Case{-190, 170}, Case{725, 5}, Case{180, 180}, Case{-180, -180}, Case{720, 0},
                   Case{-725, -5}, Case{1e9f, -80}})
        EXPECT_NEAR(MathUtils::NormalizeAngle180(c.angle), c.wrapped, 1e-3f) << c.angle;
    // Subtracting 360 at a time would never bring infinity down.
    EXPECT_TRUE(std::isnan(MathUtils::NormalizeAngle180(std::numeric_limits<float>::infinity())));
}

TEST(MathUtilsTest, ConeRadiusAndPlaneProjection) {
    EXPECT_NEAR(MathUtils::ConeRadiusAtLength(45, 2), 2, 1e-6f);
    // The tangent has no finite value at 90 degrees, so the largest float stands in for the
    // radius.
    EXPECT_EQ(MathUtils::ConeRadiusAtLength(90, 2), std::numeric_limits<float>::max());
    const Plane floor(Vector3::Up(), Vector3(0, 1, 0));
    ExpectNear(MathUtils::ProjectPointOnPlane(floor, {3, 5, -2}), {3, 1, -2}, "projected");
}

class FrustumTest : public ::testing::Test {
protected:
    MathUtils::Frustum frustum{90, 1, 1, 10, Matrix4x4::Identity()};
};

TEST_F(FrustumTest, CornersFacesAndInwardNormals) {
    using C = MathUtils::Corners;
    const auto corner = [this](C c) { return frustum.corners[static_cast<int>(c)]; };
    ExpectNear(corner(C::NTL), {-1, 1, 1}, "NTL");
    ExpectNear(corner(C::NBR), {1, -1, 1}, "NBR");
    ExpectNear(corner(C::FTR), {10, 10, 10}, "FTR");
    ExpectNear(corner(C::FBL), {-10, -10, 10}, "FBL");
    const Vector3 inside(0, 0, 5);
    // All six normals point inwards, so an inside point has a positive distance to each plane.
    for (int face = 0; face < 6; ++face)
        EXPECT_GT(frustum.planes[face].GetDistanceToPoint(inside), 0) << "face " << face;
    ExpectNear(frustum.centers[0], {0, 0, 1}, "near centre");
    ExpectNear(frustum.centers[1], {0, 0, 10}, "far centre");
    // The left face is the plane x = -z, whose inward normal points along (1, 0, 1).
    ExpectNear(frustum.planes[2].normal, Vector3(1, 0, 1).Normalized(), "left normal");
}

TEST_F(FrustumTest, PointsInsideAndTheNearestFace) {
    struct Case {
        Vector3 point;
        bool inside;
    };
    // At z = 5 the half width is 5, so x = 4.9 is inside and x = 20 is not.
    for (Case c : {Case{{0, 0, 5}, true}, Case{{0, 0, 11}, false}, Case{{0, 0, 0.5f}, false},
                   Case{{20, 0, 5}, false}, Case{{4.9f, 0, 5}, true}}) {
        EXPECT_EQ(frustum.IsPointInside(c.point), c.inside) << c.point.ToString();
        EXPECT_EQ(MathUtils::IsPointInFrustum(c.point, frustum), c.inside) << c.point.ToString();
    }
    // This point is 0.5 from the near face but about 1.06 from the side faces, so the near face
    // wins.
    ExpectNear(frustum.ClosestPointOnFrustum({0, 0, 1.5f}), {0, 0, 1}, "onto near");
    ExpectNear(frustum.ClosestPointOnFrustum({0, 0, 9.5f}), {0, 0, 10}, "onto far");
    ExpectNear(MathUtils::ClosestPointOnFrustum({0, 0, 9.5f}, 90, 1, 1, 10, Matrix4x4::Identity()), {0, 0, 10},
               "from camera settings");
}

TEST_F(FrustumTest, FollowsTheCameraPlacement) {
    // The quarter turn about Y points the view along +X, so five units ahead is (5, 0, -20) in the
    // world.
    const Matrix4x4 placed = Matrix4x4::TRS({0, 0, -20}, Quaternion::Euler(0, 90, 0), Vector3::One());
    const MathUtils::Frustum turned(90, 1, 1, 10, placed);
    EXPECT_TRUE(turned.IsPointInside(placed.MultiplyPoint({0, 0, 5})));
    EXPECT_FALSE(turned.IsPointInside({0, 0, 5}));
}

} // namespace
