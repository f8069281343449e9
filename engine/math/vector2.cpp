/*
 * Holds the 2D vector operations that need a square root, an angle or text formatting. MoveTowards
 * and SmoothDamp advance a value by one step per call, and SmoothDamp relies on the caller keeping
 * velocity between calls. Lengths are tested before they divide, so zero vectors give a defined
 * result.
 */
#include "engine/math/vector2.h"

#include <fmt/format.h>

namespace Engine {

namespace {
constexpr float kMinNormalizeLength = 1e-5f;
}

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > kMinNormalizeLength ? *this / length : Zero();
}

std::string Vector2::ToString() const { return fmt::format("({:.2f}, {:.2f})", x, y); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float cross = from.x * to.y - from.y * to.x;
    // Right to Down has cross -1 and gives -90; Right to Left has cross 0 and gives 180.
    return Angle(from, to) * (cross < 0.0f ? -1.0f : 1.0f);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // Squaring hides the sign, so it is checked first: a negative limit moves away from target.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    const float sqrLength = vector.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector / std::sqrt(sqrLength) * maxLength;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector2 clampedTarget = current - change;
    const Vector2 temp = (velocity + omega * change) * deltaTime;
    // temp already holds the old velocity's share, so this overwrite doesn't disturb output below.
    velocity = (velocity - omega * temp) * decay;
    Vector2 output = clampedTarget + (change + temp) * decay;
    // Past the target when the step from current and the overshoot point the same way.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero();
    }
    return output;
}

} // namespace Engine
