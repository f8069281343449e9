#pragma once

#include "engine/math/vector2.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D value, RigidbodyConstraints2D flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Force: newtons, applied over the next step. Impulse: a change of momentum at once.
enum class ForceMode2D { Force, Impulse };

// Surface of a collider. Friction of a touching pair is the geometric mean of the two,
// bounciness the larger one.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f; // 0: no bounce, 1: keeps all of its speed
};

// One hit of a ray or shape cast. The pointers are valid at the time of the query; do not
// keep them across frames.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // the collider's attached body; none for a static collider
    Transform* transform = nullptr;   // of the collider's object
    Vector2 point;                    // on the surface hit (the origin for a cast that starts inside)
    Vector2 normal;                   // of that surface, pointing back at the caster
    Vector2 centroid;                 // where the cast shape's centre was at the hit
    float distance = 0;               // along the cast, in world units
    float fraction = 0;               // of the cast's length

    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;          // points from the other collider towards the receiver
    float separation = 0;    // negative while the shapes overlap
    float normalImpulse = 0; // of the last step
};

// Handed to the collision hooks of the receiving object's components.
struct Collision2D {
    static constexpr int MaxContacts = 8;

    Collider2D* collider = nullptr;      // the other object's collider; none when it was destroyed since
    Collider2D* otherCollider = nullptr; // the receiving object's own collider
    Rigidbody2D* rigidbody = nullptr;    // attached to `collider`
    Rigidbody2D* otherRigidbody = nullptr;
    Vector2 relativeVelocity; // of the other body relative to the receiver's, at the step's end
    int contactCount = 0;     // 0 in exit calls
    ContactPoint2D contacts[MaxContacts];

    // Index out of range reads the first entry.
    const ContactPoint2D& GetContact(int index) const {
        return contacts[index >= 0 && index < contactCount ? index : 0];
    }
};

// Nearest points of two colliders.
struct ColliderDistance2D {
    Vector2 pointA;
    Vector2 pointB;
    Vector2 normal;     // from A towards B
    float distance = 0; // between the surfaces; 0 or less when they overlap
    bool isValid = false;
    bool IsOverlapped() const { return isValid && distance <= 0.0f; }
};

} // namespace Engine
