#pragma once

#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace Engine {
class Transform;
struct RaycastHit2D;
} // namespace Engine

namespace Veltra {

// What a downward probe from an actor found: the real contact, and the point straight under
// the actor at the contact's height that the actor falls to (its shadow sits there too).
struct GroundwardsPoint {
    bool IsHit = false;
    // The object hit: the rigid body's when the collider has one.
    Engine::Weak<Engine::Transform> HitTransform;
    Engine::Vector2 RealHitPoint;
    float RealDistance = 0;
    // x of the probing actor; y of the contact, never above the actor when forced under it.
    Engine::Vector2 AdjustedHitPoint;
    // World units straight down from the actor to AdjustedHitPoint.
    float AdjustedHitDistance = 0;

    static GroundwardsPoint Miss() { return {}; }
    static GroundwardsPoint Hit(const Engine::Transform* castingTransform, const Engine::RaycastHit2D& hit,
                                bool forceUnderCharacter);
    // The same with the contact's height taken from `overriddenContact` (its x is not used).
    static GroundwardsPoint Hit(const Engine::Transform* castingTransform, const Engine::RaycastHit2D& hit,
                                Engine::Vector2 overriddenContact, bool forceUnderCharacter);
};

} // namespace Veltra
