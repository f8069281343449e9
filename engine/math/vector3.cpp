/*
 * Normalizes, measures, limits and moves 3D vectors, and formats them as text. Angle gives the
 * unsigned turn that SignedAngle then signs, and SmoothDamp uses ClampMagnitude to bound how far
 * it chases the target per step.
 */
#include "engine/math/vector3.h"

#include <fmt/format.h>

namespace Engine {

namespace {
constexpr float kMinNormalizeLength = 1e-5f;
}

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > kMinNormalizeLength ? *this / length : Zero();
}

std::string Vector3::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // (1, 0, 0) to (0, 1, 0) crosses to (0, 0, 1), so an axis along +Z gives 90 and one along -Z
    // gives -90.
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrLength = vector.SqrMagnitude();
    // A zero vector returns here, so the division below has a length above zero.
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector / std::sqrt(sqrLength) * maxLength;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < 1e-15f) return Zero();
    // The squared length makes up for onNormal not being unit length: (3, 4, 0) onto (2, 0, 0)
    // gives 2 * 6 / 4 = 3 on X.
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN returns too, with velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Caps the gap being closed, which limits the speed: maxSpeed 2 and smoothTime 0.5 allow a
    // length of 1.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Measured against the real target, not clampedTarget. Clearing velocity keeps the next step
    // from carrying on past it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero();
    }
    return output;
}

} // namespace Engine
