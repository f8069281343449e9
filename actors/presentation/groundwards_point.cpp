/*
 * Builds the result of a downward probe, keeping the raw contact beside a point projected onto the
 * caster's vertical line. The shorter overload passes the hit's own point as the contact, so both
 * share one computation.
 */
#include "actors/presentation/groundwards_point.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_2d_types.h"
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

namespace Veltra {

GroundwardsPoint GroundwardsPoint::Hit(const Engine::Transform* castingTransform, const Engine::RaycastHit2D& hit,
                                       bool forceUnderCharacter) {
    return Hit(castingTransform, hit, hit.point, forceUnderCharacter);
}

GroundwardsPoint GroundwardsPoint::Hit(const Engine::Transform* castingTransform, const Engine::RaycastHit2D& hit,
                                       Engine::Vector2 overriddenContact, bool forceUnderCharacter) {
    GroundwardsPoint point;
    point.IsHit = true;
    // A hit on a body names the body's object, whichever of its colliders was touched.
    point.HitTransform = hit.rigidbody ? hit.rigidbody->GetTransform() : hit.transform;
    point.RealHitPoint = hit.point;
    point.RealDistance = hit.distance;
    // The caster is read without a test, so it must not be null.
    const Engine::Vector3 caster = castingTransform->Position();
    float y = overriddenContact.y;
    // With the caster at y 2 and a contact at y 3, forcing gives y 2 and distance 0; unforced, y
    // stays 3 and the unsigned distance is 1.
    if (forceUnderCharacter && y > caster.y) y = caster.y;
    point.AdjustedHitPoint = {caster.x, y};
    point.AdjustedHitDistance = std::abs(caster.y - y);
    return point;
}

} // namespace Veltra
