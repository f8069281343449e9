/*
 * Builds 4x4 transforms and projections, combines and inverts them, and applies them to points and
 * directions. Elements are stored by column, so m[12] to m[14] hold the translation, and vectors
 * are columns on the right: in a * b, b acts first. The builders and the multiply functions share
 * this convention, so changing the layout or the order in one place breaks the others. Unusable
 * input gives a fixed matrix instead of an error: identity from the projections, zero from the
 * inverse.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 result = Identity();
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

// Normalising first matters because the formula holds only for unit quaternions; any other length
// would mix scale or skew into the rotation.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    const Quaternion q = rotation.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result = Identity();
    result(0, 0) = 1.0f - 2.0f * (yy + zz);
    result(0, 1) = 2.0f * (xy - wz);
    result(0, 2) = 2.0f * (xz + wy);
    result(1, 0) = 2.0f * (xy + wz);
    result(1, 1) = 1.0f - 2.0f * (xx + zz);
    result(1, 2) = 2.0f * (yz - wx);
    result(2, 0) = 2.0f * (xz - wy);
    result(2, 1) = 2.0f * (yz + wx);
    result(2, 2) = 1.0f - 2.0f * (xx + yy);
    return result;
}

// Only the diagonal is written, so this relies on a new matrix starting out as zeros, as the
// projections below do too.
Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = scale.z;
    result.m[15] = 1.0f;
    return result;
}

// Gives the same matrix as Translate * Rotate * Scale without the two full multiplications: a
// point is scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scale acts before rotation, so each factor multiplies a whole column; multiplying rows
        // would scale along the parent's axes instead.
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result.m[12] = position.x;
    result.m[13] = position.y;
    result.m[14] = position.z;
    return result;
}

// Maps each range to -1..1, with near going to -1 and far to 1, so depth grows along +z. For left
// 0 and right 800 the x factor is 0.0025 and the offset -1, which takes 800 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    // An empty range on any axis would divide by zero.
    if (right == left || top == bottom || far == near) return Identity();
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = 2.0f / (far - near);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(far + near) / (far - near);
    result(3, 3) = 1.0f;
    return result;
}

// fovDegrees is the vertical angle, since aspect only divides the x factor; at 90 degrees focal is
// 1. After the divide by w, near lands on -1 and far on 1: with near 1 and far 3 the depth terms
// are 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float near, float far) {
    // The negated comparisons also reject NaN, which a plain near <= 0 would let through.
    if (!(near > 0.0f) || !(far > near) || aspect == 0.0f) return Identity();
    const float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (far + near) / (far - near);
    result(2, 3) = -2.0f * far * near / (far - near);
    // Copies z into w, so that the later divide shrinks distant points.
    result(3, 2) = 1.0f;
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            result(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                                  a(row, 3) * b(3, column);
    return result;
}

// Divides by w, which projection matrices need. For a matrix with last row 0, 0, 0, 1, w is 1 and
// MultiplyPoint3x4 gives the same result with less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    const Vector3 result(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                         a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                         a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3));
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    return result / w;
}

// Ignores the last row, so it suits matrices built from translation, rotation and scale, not
// Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, because a direction has no position; rotation and scale still
// apply, so the length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Divides the transposed cofactors by the determinant. For Scale(2, 2, 2), inv[0] is 2 * 2 * 1 = 4
// and the determinant 2 * 4 = 8, so the first element becomes 0.5.
Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactors in double: the products of four terms lose too much in float for small scales.
    double s[16];
    for (int i = 0; i < 16; ++i) s[i] = m[i];
    double inv[16];
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
             s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
             s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
             s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
              s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
             s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
             s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
             s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
              s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
             s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
              s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
              s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
             s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];

    // Expands along the first stored column, reusing four cofactors already computed.
    const double determinant = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    // A singular matrix, such as one with a zero scale on an axis, has no inverse; callers can
    // recognise that by the zero matrix.
    if (determinant == 0.0 || !std::isfinite(determinant)) return Zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) {
        const double value = inv[i] / determinant;
        // A tiny but non-zero determinant can still overflow the quotient, so each element is
        // checked and a single bad one rejects the whole result.
        if (!std::isfinite(value)) return Zero();
        result.m[i] = static_cast<float>(value);
    }
    return result;
}

// For a pure rotation this equals the inverse and costs far less.
Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
    return result;
}

// Columns are contiguous, starting at c * 4. An index outside 0..3 is clamped, so 7 reads column
// 3.
Vector4 Matrix4x4::GetColumn(int index) const {
    const int c = Mathf::Clamp(index, 0, 3);
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

// Neighbours in a row lie four elements apart, and the index is clamped as in GetColumn.
Vector4 Matrix4x4::GetRow(int index) const {
    const int r = Mathf::Clamp(index, 0, 3);
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

} // namespace Engine
