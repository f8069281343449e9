/*
 * Answers 3D raycasts and overlap queries by walking the system's collider list from start to end.
 * Public queries check their numbers first, then drop colliders by layer and trigger setting
 * before any geometry is done. The three overlap shapes each become a Solid3D and share one loop,
 * while the raycast has its own because it keeps a single nearest hit.
 */
#include "engine/physics/physics.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/geometry_3d.h"
#include "engine/physics/internal/physics_system.h"

#include <cmath>

namespace Engine {

using internal::PhysicsSystem;
using internal::Solid3D;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The layer decides first, so a trigger outside the mask is dropped whatever the trigger argument
// says. The system's setting counts only for UseGlobal; an explicit argument overrides it.
bool Keeps(const PhysicsSystem& system, const Collider& collider, int layerMask, QueryTriggerInteraction triggers) {
    if (!LayerMask::Contains(layerMask, collider.GetGameObject()->GetLayer())) return false;
    if (!collider.IsTrigger()) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return system.queriesHitTriggers3D;
    return triggers == QueryTriggerInteraction::Collide;
}

int Overlap(const Solid3D& query, std::vector<Collider*>& results, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the system is looked up, so a call that finds no system returns 0 with an
    // empty list and not the hits of an earlier call.
    results.clear();
    PhysicsSystem* system = PhysicsSystem::Get("Physics");
    if (!system) return 0;
    // Creation order; a cheap bounds test first.
    const Bounds queryBounds = internal::BoundsOf(query);
    for (Collider* collider : system->Colliders3D()) {
        if (!Keeps(*system, *collider, layerMask, triggers)) continue;
        // The world solid is built anew for each query, and only after the filter, so rejected
        // colliders cost no geometry.
        const Solid3D solid = collider->WorldSolid();
        if (queryBounds.Intersects(internal::BoundsOf(solid)) && internal::Overlaps(query, solid))
            results.push_back(collider);
    }
    return static_cast<int>(results.size());
}

} // namespace

bool Physics::QueriesHitTriggers() {
    const PhysicsSystem* system = PhysicsSystem::Find();
    return system ? system->queriesHitTriggers3D : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics")) system->queriesHitTriggers3D = hit;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Reset first for two reasons: a false return leaves no old hit behind, and the loop below
    // reads an empty hit as "nothing found yet".
    hit = {};
    // NaN needs its own test because NaN < 0 is false. Infinity passes, as it is the default
    // distance.
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance) || maxDistance < 0.0f) {
        Debug::LogError("[Physics] Raycast refused: the ray is not a number or the distance is negative");
        return false;
    }
    PhysicsSystem* system = PhysicsSystem::Get("Physics");
    // A zero direction is a quiet miss, without the error logged for bad numbers.
    if (!system || ray.direction.SqrMagnitude() <= 0.0f) return false;
    for (Collider* collider : system->Colliders3D()) {
        if (!Keeps(*system, *collider, layerMask, triggers)) continue;
        RaycastHit candidate;
        // The comparison is strict, so on a tie the collider earlier in the list stays: distances
        // 5, 3, 3 keep the second.
        if (collider->Raycast(ray, candidate, maxDistance) && (!hit || candidate.distance < hit.distance))
            hit = candidate;
    }
    return static_cast<bool>(hit);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        results.clear();
        Debug::LogError(format("[Physics] OverlapSphere refused: centre {} or radius {} is out of range",
                               center.ToString(), radius));
        return 0;
    }
    return Overlap(Solid3D::Sphere(center, radius), results, layerMask, triggers);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                        const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(center) || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) {
        results.clear();
        Debug::LogError(format("[Physics] OverlapBox refused: centre {} or half extents {} are out of range",
                               center.ToString(), halfExtents.ToString()));
        return 0;
    }
    // Normalized first because rotating by a quaternion assumes unit length; the axes then carry
    // direction only and the half extents carry the size.
    const Quaternion rotation = orientation.Normalized();
    const Vector3 axes[3] = {rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0), rotation * Vector3(0, 0, 1)};
    return Overlap(Solid3D::Box(center, axes, halfExtents), results, layerMask, triggers);
}

int Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, std::vector<Collider*>& results,
                            int layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(point0) || !Finite(point1) || !std::isfinite(radius) || radius < 0.0f) {
        results.clear();
        Debug::LogError(format("[Physics] OverlapCapsule refused: ends {} and {} or radius {} are out of range",
                               point0.ToString(), point1.ToString(), radius));
        return 0;
    }
    return Overlap(Solid3D::Capsule(point0, point1, radius), results, layerMask, triggers);
}

} // namespace Engine
