/*
 * Float arithmetic for 3D points, directions and scales, passed around as plain values. The binary
 * operators and static helpers return new vectors; an object changes through its fields, the
 * non-const index, the compound assignments and Normalize. Several helpers rest on another:
 * Distance on Magnitude, Normalize on Normalized, Lerp on LerpUnclamped, ProjectOnPlane on
 * Project, so a change to the base one reaches its partner too. What needs a square root is not
 * constexpr, while the plain component arithmetic can run at compile time.
 */
#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

#include <string>

namespace Engine {

// Y up, +Z into the screen: Cross(Right, Up) == Forward.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // With z left out the point lies in the z = 0 plane, so {3, 4} means (3, 4, 0).
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is expected. The way back drops z
    // and therefore has to be spelled out.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}
    // Explicit so that mixed Vector2/Vector3 expressions resolve to Vector3 without ambiguity.
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 Xy() const { return {x, y}; }

    // Indices past 2 read z.
    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
    // The divisor is not checked: a zero s gives infinities, or NaN for components that are zero
    // themselves.
    friend constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    // Exact comparison, so values that differ by rounding are unequal and a NaN component makes a
    // vector unequal even to itself. Approximately takes a tolerance.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    // The sum is complete before it is assigned, so v may be this same vector.
    constexpr Vector3& operator+=(const Vector3& v) { return *this = *this + v; }
    constexpr Vector3& operator-=(const Vector3& v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are only compared; the limit must then be squared too.
    // (3, 4, 0) gives 25 here and 5 from Magnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Zero for vectors too short to give a direction.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    // "(x.xx, y.yy, z.zz)"
    std::string ToString() const;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Right and Up give (0, 0, 1*1 - 0*0), which is Forward, while Up and Right
    // give Back. Parallel vectors give zero.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Degrees -180..180, positive when Cross(from, to) points along axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0..1 runs past the ends: from x = 2 to x = 6, a t of 1.5 gives 2 + 4 * 1.5 = 8.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0).
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // normal is expected to be of unit length.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // Takes away the part along the normal twice, once to cancel it and once to turn it round.
        // (1, -1, 0) on normal (0, 1, 0) has a dot product of -1 and becomes (1, 1, 0). A longer
        // normal would enter the result squared.
        return direction - 2.0f * Dot(direction, normal) * normal;
    }
    // Zero when onNormal is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // What is left after removing the part along the normal. A zero normal removes nothing, so
    // vector comes back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        return vector - Project(vector, planeNormal);
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Tests each axis alone, not the distance: with epsilon 1, points one unit apart on all three
    // axes still match although they lie about 1.73 apart. NaN fails the test.
    static bool Approximately(const Vector3& a, const Vector3& b, float epsilon) {
        return Mathf::Abs(a.x - b.x) <= epsilon && Mathf::Abs(a.y - b.y) <= epsilon &&
               Mathf::Abs(a.z - b.z) <= epsilon;
    }
};

} // namespace Engine
