/*
 * Turns each scene query into a call on the World2D that the stored scene handle names. The handle
 * is the only state a PhysicsScene2D holds, so the world is looked up afresh through World() on
 * each call, and a failed lookup gives an empty result: no hit, null, 0 or false. Queries that
 * return a single hit or collider take a layer mask, while those that fill a vector take a
 * ContactFilter2D. The vector forms clear the results before the lookup, so a failure can't leave
 * old entries behind.
 */
#include "engine/physics/physics_scene_2d.h"

#include "engine/core/log.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/world_2d.h"

#include <cmath>

namespace Engine {

using internal::PhysicsSystem;
using internal::World2D;

// Handle 0 means the default world, so a scene without a world of its own shares that one instead
// of getting an invalid object.
PhysicsScene2D GetPhysicsScene2D(Scene scene) {
    return PhysicsScene2D(PhysicsSystem::WantsOwnWorld(scene.Handle()) ? scene.Handle() : 0);
}

// The default world needs only a running Runtime; any other handle also needs its scene to be
// loaded. The runtime is tested first, so the scene is not asked about when there is none.
bool PhysicsScene2D::IsValid() const {
    return Runtime::TryCurrent() && (_sceneHandle == 0 || Scene(_sceneHandle).IsLoaded());
}

// Null has two causes: no physics system, or no world for the handle, and only the second is
// logged here. Callers must test the result before using it.
World2D* PhysicsScene2D::World(const char* caller) const {
    PhysicsSystem* system = PhysicsSystem::Get(caller);
    if (!system) return nullptr;
    World2D* world = system->WorldForScene(_sceneHandle);
    if (!world) Debug::LogError("[PhysicsScene2D] its scene is no longer loaded");
    return world;
}

// False can mean that no world was found as well as that the world refused the step.
bool PhysicsScene2D::Simulate(float seconds) const {
    World2D* world = World("PhysicsScene2D");
    return world && world->Simulate(seconds);
}

// The mask goes straight to the world, which returns the one hit by value, so no filter or hit
// list is needed here as it is in CircleCast and BoxCast.
RaycastHit2D PhysicsScene2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    return world ? world->RaycastFirstInLayers(origin, direction, distance, layerMask) : RaycastHit2D();
}

int PhysicsScene2D::Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                            std::vector<RaycastHit2D>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->Raycast(origin, direction, distance, filter, results) : 0;
}

// Collects the hits in a list owned by the world and copies out the first, which is the nearest by
// the order that queries keep. The copy matters because the list is shared scratch space that a
// later query may overwrite.
RaycastHit2D PhysicsScene2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                        int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    if (!world) return {};
    auto& hits = world->ScratchHits();
    world->CircleCast(origin, radius, direction, distance, world->MaskFilter(layerMask), hits);
    return hits.empty() ? RaycastHit2D() : hits.front();
}

int PhysicsScene2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->CircleCast(origin, radius, direction, distance, filter, results) : 0;
}

// Works as CircleCast does, through the same shared hit list, so the result is again a copy of the
// front entry.
RaycastHit2D PhysicsScene2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                     int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    if (!world) return {};
    auto& hits = world->ScratchHits();
    world->BoxCast(origin, size, angle, direction, distance, world->MaskFilter(layerMask), hits);
    return hits.empty() ? RaycastHit2D() : hits.front();
}

int PhysicsScene2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                            const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->BoxCast(origin, size, angle, direction, distance, filter, results) : 0;
}

RaycastHit2D PhysicsScene2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    return world ? world->GetRayIntersection(ray, distance, world->MaskFilter(layerMask)) : RaycastHit2D();
}

// The query fills the world's scratch list and FirstOf then picks from it. Both calls to
// ScratchColliders must give the same list, so no other query that uses it may run between them.
Collider2D* PhysicsScene2D::OverlapPoint(Vector2 point, int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    if (!world) return nullptr;
    world->OverlapPoint(point, world->MaskFilter(layerMask), world->ScratchColliders());
    return world->FirstOf(world->ScratchColliders());
}

int PhysicsScene2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter,
                                 std::vector<Collider2D*>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->OverlapPoint(point, filter, results) : 0;
}

// Shares the scratch list with OverlapPoint and OverlapBox, so the same rule holds: fill it, then
// read it at once.
Collider2D* PhysicsScene2D::OverlapCircle(Vector2 center, float radius, int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    if (!world) return nullptr;
    world->OverlapCircle(center, radius, world->MaskFilter(layerMask), world->ScratchColliders());
    return world->FirstOf(world->ScratchColliders());
}

int PhysicsScene2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                                  std::vector<Collider2D*>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->OverlapCircle(center, radius, filter, results) : 0;
}

Collider2D* PhysicsScene2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) const {
    World2D* world = World("PhysicsScene2D");
    if (!world) return nullptr;
    world->OverlapBox(center, size, angle, world->MaskFilter(layerMask), world->ScratchColliders());
    return world->FirstOf(world->ScratchColliders());
}

int PhysicsScene2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) const {
    results.clear();
    World2D* world = World("PhysicsScene2D");
    return world ? world->OverlapBox(center, size, angle, filter, results) : 0;
}

// The corners may come in any order, since fabs drops the sign of the size and the midpoint is the
// same either way. For (4, 1) and (1, 3) the size is (3, 2) and the centre (2.5, 2). The angle of
// 0 keeps the box aligned to the axes.
Collider2D* PhysicsScene2D::OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask) const {
    const Vector2 size(std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y));
    return OverlapBox((pointA + pointB) * 0.5f, size, 0.0f, layerMask);
}

// Needs no clear of its own, because the OverlapBox it calls empties the results first.
int PhysicsScene2D::OverlapArea(Vector2 pointA, Vector2 pointB, const ContactFilter2D& filter,
                                std::vector<Collider2D*>& results) const {
    const Vector2 size(std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y));
    return OverlapBox((pointA + pointB) * 0.5f, size, 0.0f, filter, results);
}

} // namespace Engine
