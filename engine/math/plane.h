#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace Engine {

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0;

    Plane() = default;
    Plane(const Vector3& normal, const Vector3& point)
        : normal(normal.Normalized()), distance(-Vector3::Dot(this->normal, point)) {}
    Plane(const Vector3& normal, float distance) : normal(normal.Normalized()), distance(distance) {}

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    // True when the ray hits in front of its origin; enter is the distance along the ray,
    // negative for a hit behind it and 0 for a ray parallel to the plane.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace Engine
