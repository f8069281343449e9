#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/math/plane.h"
#include "engine/math/vector3.h"

#include <array>

namespace Veltra::Utilities {

// Unit conversions, plane projection, angle wrapping and a view frustum built from camera
// settings. Angles are degrees.
struct MathUtils {
    // Index of a frustum corner: near top-left, top-right, bottom-right, bottom-left, then the same far.
    enum class Corners { NTL = 0, NTR = 1, NBR = 2, NBL = 3, FTL = 4, FTR = 5, FBR = 6, FBL = 7 };

    // The corners of clip space, in Corners order (z -1 is near).
    static constexpr std::array<Engine::Vector3, 8> NormalizedCorners = {{
        {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1},
    }};

    // A camera's view volume in world space. Faces, in order: near, far, left, top, right,
    // bottom; every plane's normal points into the volume.
    struct Frustum {
        Frustum(float fov, float aspect, float nearPlane, float farPlane, const Engine::Matrix4x4& localToWorldMatrix);

        // Strictly inside all six planes.
        bool IsPointInside(const Engine::Vector3& point) const;
        // The point projected onto the plane it is nearest to inside (or furthest outside); the
        // first face in order on a tie.
        Engine::Vector3 ClosestPointOnFrustum(const Engine::Vector3& point) const;

        float fov;    // vertical, degrees
        float aspect; // width / height
        Engine::Matrix4x4 localToWorldMatrix;
        float nearClipPlane;
        float farClipPlane;
        std::array<Engine::Vector3, 8> corners;
        std::array<std::array<Engine::Vector3, 4>, 6> Quads;
        std::array<Engine::Plane, 6> planes;
        std::array<Engine::Vector3, 6> centers;
    };

    // Whole feet and whole inches (both rounded down).
    static void MetersToFeetAndInches(float meters, float& feet, float& inches);
    static float FeetAndInchesToMeters(float feet, float inches);
    static float MetersToInches(float meters);
    static float InchesToMeters(float inches);

    static Engine::Vector3 ProjectPointOnPlane(const Engine::Plane& plane, const Engine::Vector3& point);

    static bool IsPointInFrustum(const Engine::Vector3& point, const Frustum& frustum);
    static Engine::Vector3 ClosestPointOnFrustum(const Engine::Vector3& point, float fov, float aspect,
                                                 float nearPlane, float farPlane,
                                                 const Engine::Matrix4x4& localToWorldMatrix);

    // Radius of a cone of that half angle at that length; the largest float from 90 degrees on.
    static float ConeRadiusAtLength(float halfAngle, float length);
    // Into [-180, 180].
    static float NormalizeAngle180(float angle);
};

} // namespace Veltra::Utilities
