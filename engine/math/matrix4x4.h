#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace Engine {

// Column-major: element (row r, column c) is m[c * 4 + r]; points are columns, so A * B applies B first.
struct Matrix4x4 {
    float m[16] = {};

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 result;
        result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
        return result;
    }
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // View-space box to -1..1 on every axis; z = near maps to -1, z = far to +1 (+Z looks into the screen).
    // Identity when the box is empty on an axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
    // Frustum looking along +Z, fovDegrees vertical; near to -1 and far to +1 after the divide.
    // Identity for a non-positive near, far <= near or a zero aspect.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float near, float far);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

    // Full transform including the divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform; ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // Zero matrix when singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    // Indices are clamped to 0..3.
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

} // namespace Engine
