#pragma once

// Engine-internal: the solids of the 3D colliders and queries, and their tests.

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

namespace Engine::internal {

struct Solid3D {
    enum class Kind { Sphere, Box, Capsule } kind = Kind::Sphere;
    Vector3 center;
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // box: unit axes
    Vector3 half;                                        // box: half extents along them
    Vector3 p0, p1;                                      // capsule: ends of the spine
    float radius = 0;                                    // sphere and capsule

    static Solid3D Sphere(Vector3 center, float radius);
    static Solid3D Box(Vector3 center, const Vector3 axes[3], Vector3 half);
    static Solid3D Capsule(Vector3 p0, Vector3 p1, float radius);
};

Bounds BoundsOf(const Solid3D& solid);
// Surfaces touching count as overlapping.
bool Overlaps(const Solid3D& a, const Solid3D& b);
// Hits from outside only; direction is unit length.
bool Raycast(const Solid3D& solid, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

} // namespace Engine::internal
