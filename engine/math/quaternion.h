#pragma once

#include "engine/math/vector3.h"

namespace Engine {

// Unit quaternion rotation. Angles are degrees; positive turns are counter-clockwise
// as seen by the viewer for Z, so Euler(0, 0, 90) takes Right to Up.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Zero axis gives Identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Applies Z first, then X, then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each in [0, 360); Euler(EulerAngles()) gives the same rotation.
    Vector3 EulerAngles() const;

    // a * b applies b first.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 axis(q.x, q.y, q.z);
        const Vector3 t = 2.0f * Vector3::Cross(axis, v);
        return v + q.w * t + Vector3::Cross(axis, t);
    }
    // q and -q are the same rotation and compare equal.
    friend bool operator==(const Quaternion& a, const Quaternion& b) { return Mathf::Abs(Dot(a, b)) > 1.0f - 1e-6f; }

    // Identity for a zero quaternion.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Both take the shorter way round; t is clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation that takes Forward to forward and Up as near to up as it can; Identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
};

} // namespace Engine
