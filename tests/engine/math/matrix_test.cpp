/*
 * Checks Matrix4x4: element layout, composing and applying transforms, inversion and the two
 * projections. Expected points are worked out by hand or from the shape of the view volume, so the
 * tests fix the conventions as well as the arithmetic. Input that has no valid answer gives a
 * fixed matrix, zero for an inverse and identity for a projection.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    // With column-major storage, element i in the message is row i % 4 of column i / 4.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
        << actual.ToString() << " vs " << expected.ToString();
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    // Indexed as row, then column, so this is the y translation; the flat index 12 above is row 0
    // of the same column.
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.Transpose()(3, 1), 2.0f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Matrix4x4 trs = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 3, 1});
    // (1, 0, 0) scales to (2, 0, 0), turns by 90 degrees to (0, 2, 0) and moves to (10, 2, 0). The
    // next point goes through (0, 3, 0) and (-3, 0, 0) to (7, 0, 0). MultiplyVector leaves out the
    // translation.
    ExpectNear(trs.MultiplyPoint3x4({1, 0, 0}), {10, 2, 0});
    ExpectNear(trs.MultiplyPoint({0, 1, 0}), {7, 0, 0});
    ExpectNear(trs.MultiplyVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)) *
                   Matrix4x4::Scale({2, 3, 1}),
               trs);
}

TEST(Matrix4x4, InverseUndoes) {
    // The tiny scale has a determinant of only 1e-9 but can still be inverted, so a coarse test
    // for zero would fail here. The perspective matrix needs a full inverse, because its last row
    // is not 0, 0, 0, 1.
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 4}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), {1e-3f, 1e-3f, 1e-3f}),
        Matrix4x4::Perspective(60, 1.5f, 0.3f, 100),
    };
    for (const Matrix4x4& m : matrices) {
        ExpectNear(m * m.Inverse(), Matrix4x4::Identity(), 1e-4f);
        ExpectNear(m.Inverse() * m, Matrix4x4::Identity(), 1e-4f);
    }
    // A matrix that flattens an axis has no inverse; exact zeros are expected, hence the tolerance
    // of 0.
    ExpectNear(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero(), 0.0f);
    ExpectNear(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero(), 0.0f);
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToTheUnitCube) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 8, -1, 5, 0.5f, 20);
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 10);
    // At a 90 degree field of view the half height equals the distance, because tan(45) is 1. The
    // aspect of 2 doubles the width further down.
    const float halfHeightNear = 1.0f, halfHeightFar = 10.0f;
    // The three bits of corner choose the side in x, y and depth, so the loop visits all eight
    // corners.
    for (int corner = 0; corner < 8; ++corner) {
        const float sx = (corner & 1) ? 1.0f : -1.0f;
        const float sy = (corner & 2) ? 1.0f : -1.0f;
        const bool far = corner & 4;
        // Depth runs from -1 at the near plane to 1 at the far plane, and the view looks along
        // positive z, as the positive corner depths below show.
        const Vector3 expected(sx, sy, far ? 1.0f : -1.0f);
        SCOPED_TRACE(expected.ToString());

        const Vector3 boxCorner(sx > 0 ? 8.0f : -4.0f, sy > 0 ? 5.0f : -1.0f, far ? 20.0f : 0.5f);
        ExpectNear(ortho.MultiplyPoint(boxCorner), expected);

        const float halfHeight = far ? halfHeightFar : halfHeightNear;
        const Vector3 frustumCorner(sx * halfHeight * 2, sy * halfHeight, far ? 10.0f : 1.0f);
        ExpectNear(perspective.MultiplyPoint(frustumCorner), expected);
    }
    // Equal left and right edges, or a near plane at 0, would lead to a division by zero, so
    // identity is returned.
    ExpectNear(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::Identity(), 0.0f);
    ExpectNear(Matrix4x4::Perspective(60, 1, 0, 10), Matrix4x4::Identity(), 0.0f);
}

} // namespace
} // namespace Engine
