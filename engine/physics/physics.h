#pragma once

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

#include <vector>

namespace Engine {

// 3D queries over the enabled 3D colliders of the running engine. Overlaps clear the results
// they are given and fill them in collider creation order; touching counts as overlapping.
struct Physics {
    // Whether queries that use the global setting hit triggers; true by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider the ray enters (a ray starting inside one does not hit that one).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::Everything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                             int layerMask = LayerMask::Everything,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                          const Quaternion& orientation = Quaternion::Identity(), int layerMask = LayerMask::Everything,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The capsule around the segment point0-point1.
    static int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                              std::vector<Collider*>& results, int layerMask = LayerMask::Everything,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace Engine
