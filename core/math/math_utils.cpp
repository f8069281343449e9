/*
 * Turns camera settings into a world-space frustum, answers point queries against it, and converts
 * lengths and angles. The frustum constructor works in stages that each need the one before:
 * corners, then quads picked from the corners, then planes and centers derived from the quads. The
 * queries read only the planes, and the static versions forward to the frustum's own methods.
 */
#include "core/math/math_utils.h"

#include "engine/math/mathf.h"

#include <cmath>
#include <limits>

namespace Veltra::Utilities {

namespace {

constexpr float kInchesPerMeter = 39.3701f;
constexpr float kMetersPerFoot = 0.3048f;
constexpr float kMetersPerInch = 0.0254f;

using Engine::Vector3;

Engine::Plane PlaneThrough(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    // The distance is minus the normal's dot product with a, which puts a on the plane: normal (0,
    // 0, 1) and a.z 2 store -2, so a point at z 5 measures 3.
    return Engine::Plane(normal, -Vector3::Dot(normal, a));
}

} // namespace

MathUtils::Frustum::Frustum(float fov, float aspect, float nearPlane, float farPlane,
                            const Engine::Matrix4x4& localToWorldMatrix)
    : fov(fov), aspect(aspect), localToWorldMatrix(localToWorldMatrix), nearClipPlane(nearPlane),
      farClipPlane(farPlane) {
    // The usual projection looks along -z; the engine's own looks along +z, so flip it.
    const Engine::Matrix4x4 projection =
        Engine::Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane) * Engine::Matrix4x4::Scale({1, 1, -1});
    const Engine::Matrix4x4 inverse = projection.Inverse();
    const Vector3 forward = Vector3::Forward();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 view = inverse.MultiplyPoint(NormalizedCorners[i]);
        // Reflects the point along forward: with forward (0, 0, 1), a z of -5 becomes 5 while x
        // and y stay.
        const Vector3 mirrored = view - 2.0f * Vector3::Dot(view, forward) * forward;
        corners[i] = localToWorldMatrix.MultiplyPoint(mirrored);
    }
    const auto c = [this](Corners corner) { return corners[static_cast<std::size_t>(corner)]; };
    using enum Corners;
    // The first three corners of a row decide which way its normal faces, so reordering them can
    // turn a plane outwards.
    Quads = {{
        {c(NBR), c(NTR), c(NTL), c(NBL)},
        {c(FTL), c(FTR), c(FBR), c(FBL)},
        {c(NTL), c(FTL), c(FBL), c(NBL)},
        {c(NTL), c(NTR), c(FTR), c(FTL)},
        {c(NTR), c(NBR), c(FBR), c(FTR)},
        {c(NBR), c(NBL), c(FBL), c(FBR)},
    }};
    for (std::size_t i = 0; i < Quads.size(); ++i) {
        const auto& quad = Quads[i];
        planes[i] = PlaneThrough(quad[0], quad[1], quad[2]);
        centers[i] = (quad[0] + quad[1] + quad[2] + quad[3]) / 4.0f;
    }
}

bool MathUtils::Frustum::IsPointInside(const Vector3& point) const {
    // The volume is the overlap of six half spaces, so one plane with the point behind it is
    // enough to reject.
    for (const Engine::Plane& plane : planes)
        if (!plane.GetSide(point)) return false;
    return true;
}

Vector3 MathUtils::Frustum::ClosestPointOnFrustum(const Vector3& point) const {
    std::size_t nearest = 0;
    // Distances are signed, so the smallest wins: of 2, -3 and 1 it is -3, the plane the point is
    // furthest behind.
    for (std::size_t i = 1; i < planes.size(); ++i)
        if (planes[i].GetDistanceToPoint(point) < planes[nearest].GetDistanceToPoint(point)) nearest = i;
    return ProjectPointOnPlane(planes[nearest], point);
}

void MathUtils::MetersToFeetAndInches(float meters, float& feet, float& inches) {
    const float total = meters * kInchesPerMeter;
    // 1.8 metres is 70.87 inches: 5 feet, then 10 of the remaining 10.87. Floor goes downwards for
    // negatives too, so -0.1 metres gives -1 foot and 8 inches.
    feet = std::floor(total / 12.0f);
    inches = std::floor(total - feet * 12.0f);
}

float MathUtils::FeetAndInchesToMeters(float feet, float inches) {
    return feet * kMetersPerFoot + inches * kMetersPerInch;
}

float MathUtils::MetersToInches(float meters) { return meters * kInchesPerMeter; }

float MathUtils::InchesToMeters(float inches) { return inches * kMetersPerInch; }

Vector3 MathUtils::ProjectPointOnPlane(const Engine::Plane& plane, const Vector3& point) {
    return point - plane.GetDistanceToPoint(point) * plane.normal;
}

bool MathUtils::IsPointInFrustum(const Vector3& point, const Frustum& frustum) { return frustum.IsPointInside(point); }

Vector3 MathUtils::ClosestPointOnFrustum(const Vector3& point, float fov, float aspect, float nearPlane,
                                         float farPlane, const Engine::Matrix4x4& localToWorldMatrix) {
    return Frustum(fov, aspect, nearPlane, farPlane, localToWorldMatrix).ClosestPointOnFrustum(point);
}

float MathUtils::ConeRadiusAtLength(float halfAngle, float length) {
    // The tangent grows without bound towards 90 degrees and is negative just past it, so it is
    // used only below that.
    if (halfAngle < 90.0f) return std::tan(halfAngle * Engine::Mathf::Deg2Rad) * length;
    return std::numeric_limits<float>::max();
}

float MathUtils::NormalizeAngle180(float angle) {
    // The remainder is exact and ends; subtracting 360 at a time never finishes for huge angles.
    if (angle > 360.0f || angle < -360.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle == 0.0f) angle = 0.0f; // no negative zero
    }
    // One turn is enough, as the angle is within 360 of zero by now: 350 becomes -10, while 180
    // and -180 both stay.
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

} // namespace Veltra::Utilities
