/*
 * Intersects a ray with a plane by dividing the origin's negated signed distance by the
 * direction's component along the normal.
 */
#include "engine/math/plane.h"

namespace Engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    if (Mathf::Abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

} // namespace Engine
