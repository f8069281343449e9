/*
 * Builds, blends, compares and decomposes rotations. LookRotation hands its axes to FromBasis, or
 * falls back to FromToRotation when it can't form a right vector. RotateTowards measures the turn
 * with Angle and passes a fraction of it to Slerp, which leaves nearly equal inputs to Lerp.
 * AngleAxis, Normalized, Inverse, FromToRotation and LookRotation return Identity for near-zero
 * input, so they don't divide by it.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace Engine {

namespace {

Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Rotation whose matrix has the given unit, orthogonal columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest diagonal term to stay accurate.
    if (trace > 0.0f) {
        // For the identity basis the trace is 3, so s is 0.25 and w comes out as 0.25 / 0.25 = 1.
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        // s is four times x here. A half turn about X has trace -1 and lands in this branch with s
        // = 4 and x = 1.
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0) + 0.0; // + 0.0 turns -0 into 0
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    // A tiny negative such as -1e-9 ends just under 360 in double but rounds to 360.0f, outside
    // the half-open range.
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first. EulerAngles assumes this order, so changing it here would
    // break the round trip.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Matrix terms of R = Ry * Rx * Rz, in double: near +-90 on X the Z/Y split is ill-conditioned.
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length < 1e-12) return Vector3::Zero();
    qx /= length, qy /= length, qz /= length, qw /= length;
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // r10 and r11 are cos X times sin Z and cos Z, so the root is |cos X| and X falls between -90
    // and 90 before wrapping.
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double angleX = std::atan2(-r12, cosX);
    double angleY, angleZ;
    if (cosX > 1e-4) {
        angleY = std::atan2(r02, r22);
        angleZ = std::atan2(r10, r11);
    } else {
        // X at +-90 locks Y and Z together; put it all on Y.
        angleY = std::atan2(-r20, r00);
        angleZ = 0.0;
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(angleX * kToDegrees), WrapDegrees(angleY * kToDegrees), WrapDegrees(angleZ * kToDegrees)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-6f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < 1e-12f) return Identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation keeps small angles accurate where acos(dot) would not.
    const Quaternion relative = Inverse(a.Normalized()) * b.Normalized();
    // The vector part's length is the sine of half the angle and w is its cosine. Taking |w|
    // treats q and -q alike, so a 270 degree turn reads as 90.
    const float sine = Vector3(relative.x, relative.y, relative.z).Magnitude();
    return 2.0f * std::atan2(sine, Mathf::Abs(relative.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    // A linear blend is shorter than its ends: halfway across a 90 degree turn its length is about
    // 0.92, hence the normalizing.
    return Quaternion(a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                      a.w + (end.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float cosine = Dot(a, b);
    Quaternion end = b;
    if (cosine < 0.0f) {
        end = Negated(b);
        // Has to flip along with end, or acos would measure the long way round.
        cosine = -cosine;
    }
    // Nearly equal: sin(theta) is too small to divide by.
    if (cosine > 0.9995f) return Lerp(a, end, t);
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sine;
    const float wb = std::sin(t * theta) / sine;
    return Quaternion(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t,
    // which Slerp clamps to 0, so nothing turns.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine > 1.0f - 1e-6f) return Identity();
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: any axis at right angles to from will do.
        Vector3 axis = Vector3::Cross(a, Vector3::Right());
        // A from vector along X has a zero cross product with Right, so Up takes over.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // For unit inputs these parts are the sine and 1 + cosine of the full angle, in the same ratio
    // as the sine and cosine of its half. At 90 degrees both are 1 and normalize to 0.7071.
    // Opposite vectors would give all zeros, so they are handled above.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    // A zero up, or one parallel to f, leaves the roll undefined, so FromToRotation picks the
    // turn.
    if (right.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
    right.Normalize();
    return FromBasis(right, Vector3::Cross(f, right), f);
}

} // namespace Engine
