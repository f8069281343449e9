/*
 * Pairs an origin with a direction, in 3D and in 2D, so that a point can be found by its distance
 * along the ray.
 */
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // A zero direction stays zero.
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.Normalized()) {}

    // distance matches real length only while direction is unit length; negative values give
    // points behind the origin.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction = Vector2::Right();

    Ray2D() = default;
    // A zero direction stays zero.
    Ray2D(const Vector2& origin, const Vector2& direction) : origin(origin), direction(direction.Normalized()) {}

    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
