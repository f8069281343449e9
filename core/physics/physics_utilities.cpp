/*
 * Finds colliders in a cone in two passes. A capsule or sphere overlap first gathers candidates
 * into the caller's working buffer, then each one is tested against the cone's angle and hit with
 * a ray of its own. The hits keep the order of the overlap and are not sorted by distance.
 */
#include "core/physics/physics_utilities.h"

#include "core/math/math_utils.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace Veltra::Utilities {

using Engine::Vector3;

int PhysicsUtilities::ConeCastNonAlloc(const Vector3& position, float angle, const Vector3& direction,
                                       std::span<Engine::RaycastHit> results,
                                       std::vector<Engine::Collider*>& workingBuffer, float distance, int layerMask,
                                       Engine::QueryTriggerInteraction queryTriggerInteraction) {
    // Normalized so that forward * distance below has the cone's length, whatever the length of
    // the direction passed in.
    const Vector3 forward = direction.Normalized();
    const float radius = MathUtils::ConeRadiusAtLength(angle, distance);
    // A narrow cone fits in a capsule along it; a wide one only in the sphere of its length.
    const int count = distance > radius
                          ? Engine::Physics::OverlapCapsule(position, position + forward * distance, radius,
                                                            workingBuffer, layerMask, queryTriggerInteraction)
                          : Engine::Physics::OverlapSphere(position, distance, workingBuffer, layerMask,
                                                           queryTriggerInteraction);
    if (count >= static_cast<int>(results.size()))
        Engine::Debug::LogWarning(Engine::format("Received hit count {0} which is greater than buffer length {1}, "
                                                 "some objects may not have been detected",
                                                 count, results.size()));
    std::size_t written = 0;
    for (int i = 0; i < count && written < results.size(); ++i) {
        const Engine::Collider* collider = workingBuffer[static_cast<std::size_t>(i)];
        const Engine::Bounds bounds = collider->Bounds();
        // The centre's offset is projected on the axis, giving the point of the axis level with
        // the collider. Colliders whose centre lies level with or behind the tip are skipped.
        const Vector3 along = Vector3::Project(bounds.center - position, forward);
        if (!(Vector3::Dot(along, forward) > 0.0f)) continue;
        // Testing the point of the bounds nearest the axis lets in a collider whose centre is
        // outside the cone. With the tip at the origin, forward along z and a box of half size 1
        // centred at (0, 3, 4), the nearest point is (0, 2, 4), about 27 degrees off, so a 30
        // degree cone accepts it although its centre is at about 37.
        const Vector3 nearest = bounds.ClosestPoint(position + along);
        if (Vector3::Angle(forward, nearest - position) > angle) continue;
        Engine::RaycastHit hit;
        // The ray aims at the bounds' centre, so a collider it misses, or reaches only beyond the
        // distance, is left out.
        if (collider->Raycast(Engine::Ray(position, bounds.center - position), hit, distance)) results[written++] = hit;
    }
    return static_cast<int>(written);
}

} // namespace Veltra::Utilities
