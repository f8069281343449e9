/*
 * Box queries that first turn centre and extents into min and max corners, then work axis by axis.
 * Results are by value or through an out parameter, and the box itself is not changed.
 */
#include "engine/math/bounds.h"

#include <utility>

namespace Engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

// Boxes overlap only if their intervals overlap on all three axes; 0..1 and 1..2 touch at 1 and
// count.
bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 min = Min(), max = Max(), otherMin = other.Min(), otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

// Inside, clamping changes nothing, which is what makes SqrDistance return 0 there.
Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 min = Min(), max = Max();
    return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
            Mathf::Clamp(point.z, min.z, max.z)};
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    const Vector3 unit = direction.Normalized();
    const Vector3 min = Min(), max = Max();
    // Slab test: the ray is inside the box where it is inside all three slabs at once.
    float enter = 0.0f;
    // Starting from 0..infinity limits the test to points ahead of the origin: a box behind gives
    // a negative exit and fails.
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to a slab never crosses its planes, so only the origin's position
        // decides; this also avoids dividing by nearly zero.
        if (Mathf::Abs(unit[axis]) < 1e-8f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin[axis]) / unit[axis];
        float far = (max[axis] - origin[axis]) / unit[axis];
        // A negative direction component meets the max plane first.
        if (near > far) std::swap(near, far);
        enter = Mathf::Max(enter, near);
        exit = Mathf::Min(exit, far);
        if (enter > exit) return false;
    }
    // Written only on a hit. From x = 0 along +x, a box spanning 1..3 gives 1.
    distance = enter;
    return true;
}

} // namespace Engine
