#pragma once

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_2d_types.h"

#include <vector>

namespace Engine {

namespace internal {
class World2D;
}

// A 2D physics world: the default one, or that of a scene made with ownPhysicsScene. Every world
// steps at each fixed step while simulation is on; Simulate steps one more time by hand.
// Queries clear the results they are given; hits come nearest first (ties in collider creation
// order), overlaps in collider creation order. A ray or cast that starts inside a collider hits
// it at distance 0. An infinite distance is taken as 1,000,000 units.
class PhysicsScene2D {
public:
    PhysicsScene2D() = default;

    bool IsValid() const;
    bool IsDefault() const { return _sceneHandle == 0; }
    // One step of `seconds` with its contact calls; false (logged) inside a step or its calls.
    bool Simulate(float seconds) const;

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                         int layerMask = LayerMask::Everything) const;
    int Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                std::vector<RaycastHit2D>& results) const;
    RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Mathf::Infinity,
                            int layerMask = LayerMask::Everything) const;
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, const ContactFilter2D& filter,
                   std::vector<RaycastHit2D>& results) const;
    // angle: degrees, counter-clockwise.
    RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance = Mathf::Infinity,
                         int layerMask = LayerMask::Everything) const;
    int BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) const;
    // Where a 3D ray (a camera's through a screen point) first crosses a collider, each collider
    // lying in the plane z of its object. A ray along that plane finds nothing.
    RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                    int layerMask = LayerMask::Everything) const;

    Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::Everything) const;
    int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = LayerMask::Everything) const;
    int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                      std::vector<Collider2D*>& results) const;
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = LayerMask::Everything) const;
    int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                   std::vector<Collider2D*>& results) const;
    // The axis-aligned box between two corners.
    Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = LayerMask::Everything) const;
    int OverlapArea(Vector2 pointA, Vector2 pointB, const ContactFilter2D& filter,
                    std::vector<Collider2D*>& results) const;

private:
    friend PhysicsScene2D GetPhysicsScene2D(Scene scene);
    friend struct Physics2D;
    explicit PhysicsScene2D(int sceneHandle) : _sceneHandle(sceneHandle) {}
    internal::World2D* World(const char* caller) const;

    int _sceneHandle = 0; // 0: the default world
};

// The scene's own world when its definition asked for one, else the default world.
PhysicsScene2D GetPhysicsScene2D(Scene scene);

} // namespace Engine
