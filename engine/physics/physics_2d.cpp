/*
 * Static entry points for 2D physics, with the settings stored in the PhysicsSystem. Getters use
 * Find and fall back to a fixed default when there is no system; setters use Get and do nothing if
 * it returns null. Single-result and filtered casts and overlaps go to the default physics scene,
 * while the forms ending in All clear the results and ask the default world with a filter built
 * from the layer mask. Queries about a given collider check it here and leave the work to the
 * collider.
 */
#include "engine/physics/physics_2d.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/world_2d.h"

#include <cmath>

namespace Engine {

using internal::PhysicsSystem;
using internal::World2D;

Vector2 Physics2D::Gravity() {
    const PhysicsSystem* system = PhysicsSystem::Find();
    return system ? system->gravity : Vector2(0.0f, -9.81f);
}

void Physics2D::SetGravity(Vector2 gravity) {
    // A refused value leaves the earlier gravity in force. One bad component is enough to refuse
    // the whole vector.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Debug::LogError(format("[Physics2D] gravity {} refused; it is not a number", gravity.ToString()));
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics2D")) system->gravity = gravity;
}

bool Physics2D::QueriesHitTriggers() {
    const PhysicsSystem* system = PhysicsSystem::Find();
    return system ? system->queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    // This flag is separate from queriesHitTriggers3D on the same system, so 2D and 3D queries can
    // treat triggers differently.
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics2D")) system->queriesHitTriggers = hit;
}

bool Physics2D::SimulationEnabled() {
    const PhysicsSystem* system = PhysicsSystem::Find();
    return system ? system->simulationEnabled : true;
}

void Physics2D::SetSimulationEnabled(bool enabled) {
    // Only stores the flag; nothing is stepped or reset here.
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics2D")) system->simulationEnabled = enabled;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers must be valid before the pair reaches the system, so 31 is accepted and 32 is
    // refused. A refused call changes no pair.
    if (!Layers::IsValid(layerA) || !Layers::IsValid(layerB)) {
        Debug::LogError(
            format("[Physics2D] layers {} and {} refused; layers are 0 to {}", layerA, layerB, Layers::Count - 1));
        return;
    }
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics2D"))
        system->SetIgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!Layers::IsValid(layerA) || !Layers::IsValid(layerB)) {
        Debug::LogError(
            format("[Physics2D] layers {} and {} refused; layers are 0 to {}", layerA, layerB, Layers::Count - 1));
        return false;
    }
    const PhysicsSystem* system = PhysicsSystem::Find();
    // The system answers whether the layers collide, so the result is inverted. Without a system
    // the answer is false, meaning the pair is not ignored; an invalid layer also gives false, but
    // with an error logged.
    return system && !system->LayersCollide(layerA, layerB);
}

void Physics2D::SyncTransforms() {
    // Goes through the worlds the system hands out, not just the default one that the queries here
    // use.
    if (PhysicsSystem* system = PhysicsSystem::Get("Physics2D"))
        system->ForEachWorld([](World2D& world) { world.SyncTransforms(); });
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return DefaultPhysicsScene().Raycast(origin, direction, distance, layerMask);
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance) {
    // The scene takes the distance before the filter, so the arguments change places on the way.
    // The filtered CircleCast and BoxCast do the same; keep this in mind when adding another.
    return DefaultPhysicsScene().Raycast(origin, direction, distance, filter, results);
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results, float distance,
                          int layerMask) {
    // Cleared before the lookup, so a missing system gives 0 and an empty list.
    results.clear();
    PhysicsSystem* system = PhysicsSystem::Get("Physics2D");
    if (!system) return 0;
    World2D& world = system->DefaultWorld();
    // The mask filter is made by the same world that runs the query.
    return world.Raycast(origin, direction, distance, world.MaskFilter(layerMask), results);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    return DefaultPhysicsScene().GetRayIntersection(ray, distance, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return DefaultPhysicsScene().CircleCast(origin, radius, direction, distance, layerMask);
}

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          std::vector<RaycastHit2D>& results, float distance) {
    return DefaultPhysicsScene().CircleCast(origin, radius, direction, distance, filter, results);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask) {
    return DefaultPhysicsScene().BoxCast(origin, size, angle, direction, distance, layerMask);
}

int Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance) {
    return DefaultPhysicsScene().BoxCast(origin, size, angle, direction, distance, filter, results);
}

namespace {
// Shared frame of the mask-based overlaps: it clears the results, finds the default world and
// returns the query's count, or 0 without a system. The query is not handed the results, so the
// lambda must capture the same vector that is passed here. Capturing by reference works because
// the query runs before this returns.
template <typename F> int WithMask(std::vector<Collider2D*>& results, F query) {
    results.clear();
    PhysicsSystem* system = PhysicsSystem::Get("Physics2D");
    return system ? query(system->DefaultWorld()) : 0;
}
} // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return DefaultPhysicsScene().OverlapPoint(point, layerMask);
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask) {
    return WithMask(results, [&](World2D& w) { return w.OverlapPoint(point, w.MaskFilter(layerMask), results); });
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    return DefaultPhysicsScene().OverlapCircle(point, radius, layerMask);
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
    return WithMask(results,
                    [&](World2D& w) { return w.OverlapCircle(point, radius, w.MaskFilter(layerMask), results); });
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    return DefaultPhysicsScene().OverlapBox(point, size, angle, layerMask);
}

int Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::vector<Collider2D*>& results,
                             int layerMask) {
    return WithMask(results,
                    [&](World2D& w) { return w.OverlapBox(point, size, angle, w.MaskFilter(layerMask), results); });
}

Collider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask) {
    return DefaultPhysicsScene().OverlapArea(pointA, pointB, layerMask);
}

int Physics2D::OverlapAreaAll(Vector2 pointA, Vector2 pointB, std::vector<Collider2D*>& results, int layerMask) {
    // The absolute differences let the two corners come in any order. Corners (4, 1) and (0, 3)
    // give size (4, 2) and centre (2, 2), a box from 0 to 4 in x and 1 to 3 in y.
    const Vector2 size(std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y));
    // The area is an unrotated box, hence the angle of 0; clearing and the mask are handled by the
    // box query.
    return OverlapBoxAll((pointA + pointB) * 0.5f, size, 0.0f, results, layerMask);
}

int Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
    // The null test must come first, since IsDestroyed is called through the pointer. A destroyed
    // collider is told apart only while its object is still in memory.
    if (!collider || collider->IsDestroyed()) {
        // Without this, a refused call would return 0 beside the hits of an earlier query.
        results.clear();
        Debug::LogError("[Physics2D] OverlapCollider needs a collider");
        return 0;
    }
    return collider->OverlapCollider(filter, results);
}

Vector2 Physics2D::ClosestPoint(Vector2 position, const Collider2D* collider) {
    if (!collider || collider->IsDestroyed()) {
        Debug::LogError("[Physics2D] ClosestPoint needs a collider");
        // Handing back the input means a caller that measures the distance to the result gets
        // zero, so only the log tells this from a real answer.
        return position;
    }
    return collider->ClosestPoint(position);
}

ColliderDistance2D Physics2D::Distance(const Collider2D* colliderA, const Collider2D* colliderB) {
    // Both pointers are tested for null before either is asked whether it is destroyed.
    if (!colliderA || !colliderB || colliderA->IsDestroyed() || colliderB->IsDestroyed()) {
        Debug::LogError("[Physics2D] Distance needs two colliders");
        return {};
    }
    // Measured from the first collider's side, with the second as the argument, so the order given
    // by the caller is kept.
    return colliderA->Distance(colliderB);
}

} // namespace Engine
