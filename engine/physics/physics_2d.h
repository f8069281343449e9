#pragma once

#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_2d_types.h"
#include "engine/physics/physics_scene_2d.h"

#include <vector>

namespace Engine {

// 2D physics settings of the running engine and queries on the default world (see PhysicsScene2D
// for the order of results). Settings start at their defaults with each Runtime.
struct Physics2D {
    // World units per second squared; (0, -9.81) by default.
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    // Whether queries given a layer mask hit triggers; true by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Off: no world steps, bodies stay where they are and only due exit calls are made.
    static bool SimulationEnabled();
    static void SetSimulationEnabled(bool enabled);
    // Colliders of the two layers pass through each other and raise no contact calls.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Takes over changed transforms now rather than at the next step.
    static void SyncTransforms();
    static PhysicsScene2D DefaultPhysicsScene() { return PhysicsScene2D(0); }

    // The nearest hit, or a hit that tests as false.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = LayerMask::Everything);
    // Every hit, nearest first; returns the count.
    static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance = Mathf::Infinity);
    static int RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results,
                          float distance = Mathf::Infinity, int layerMask = LayerMask::Everything);
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                           int layerMask = LayerMask::Everything);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Mathf::Infinity,
                                   int layerMask = LayerMask::Everything);
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          std::vector<RaycastHit2D>& results, float distance = Mathf::Infinity);
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Mathf::Infinity, int layerMask = LayerMask::Everything);
    static int BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance = Mathf::Infinity);

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::Everything);
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask = LayerMask::Everything);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = LayerMask::Everything);
    static int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask = LayerMask::Everything);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = LayerMask::Everything);
    static int OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::vector<Collider2D*>& results,
                             int layerMask = LayerMask::Everything);
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = LayerMask::Everything);
    static int OverlapAreaAll(Vector2 pointA, Vector2 pointB, std::vector<Collider2D*>& results,
                              int layerMask = LayerMask::Everything);
    // Colliders overlapping this one (its own body's left out), in creation order.
    static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results);

    static Vector2 ClosestPoint(Vector2 position, const Collider2D* collider);
    static ColliderDistance2D Distance(const Collider2D* colliderA, const Collider2D* colliderB);
};

} // namespace Engine
