#pragma once

#include "engine/core/component.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/physics_2d_types.h"

#include <vector>

class b2Body;

namespace Engine {

class Collider2D;
namespace internal {
class World2D;
}

// A 2D body simulated at each fixed step. The colliders on its object and below it (down to the
// next body) make its shape. Its transform is taken over when it changed since the last step and
// written back (x, y and the turn about z) after each step.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    // A body that is not simulated has no contacts and is not seen by queries.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Kilograms, spread over the colliders by their area; positive.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear damping per second, 0 or more.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints2D Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool FreezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    // World units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's own pose; setting it moves the body now and its transform after the next step.
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    float Rotation() const; // degrees
    void SetRotation(float degrees);
    // Moves the body there over the next step, pushing what is in the way (the way to drive a
    // kinematic body).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    // At the centre of mass; dynamic bodies only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void Sleep();
    void WakeUp();

    int AttachedColliderCount() const { return static_cast<int>(_attached.size()); }
    // In creation order.
    void GetAttachedColliders(std::vector<Collider2D*>& results) const;
    // Colliders overlapping any of the body's own, each once, in creation order.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    // Sweeps the body's colliders along direction; hits by distance, the body's own left out.
    int Cast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
             float distance = Mathf::Infinity) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class internal::World2D;
    friend class Collider2D;

    bool CheckFinite(Vector2 value, const char* what) const;
    bool CheckFinite(float value, const char* what) const;
    void ApplyMass();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    float _gravityScale = 1.0f;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    Vector2 _velocity;             // kept while there is no body
    float _angularVelocity = 0.0f; // degrees per second, likewise

    internal::World2D* _world = nullptr;
    Transform* _transform = nullptr; // its object's, kept while in a world for the step's loops
    b2Body* _b2Body = nullptr;
    std::vector<Collider2D*> _attached; // by instance id
    bool _leaving = false;              // being disabled: colliders look past it
    // Step bookkeeping
    Vector2 _syncedPosition;   // pose last taken from or written to the transform
    float _syncedAngle = 0.0f; // radians
    Vector2 _moveTarget;
    float _moveAngle = 0.0f;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _writeBack = false; // pose set through the body: the transform follows after the step
    bool _poseRefused = false;
    bool _watched = false; // in the world's list of bodies to look at after the next step
    Vector2 _savedVelocity;
    float _savedAngularVelocity = 0.0f;
    Vector2 _frozenPosition;
};

} // namespace Engine
