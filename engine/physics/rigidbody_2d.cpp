/*
 * Holds the settings of a 2D body and passes them on to a Box2D body while there is one. Enabling
 * the component adds it to the world for its object; disabling or destroying it takes it out
 * again. Settings are stored in the component before the world is told, so they can be changed
 * while the body is in no world. Changes of speed, pose or move target also put the body on the
 * world's watch list for the next step. Angles are degrees for callers and radians for Box2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/box2d_bridge.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/world_2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine {

using internal::FromB2;
using internal::InRange;
using internal::ToB2;

// Takes the body out of its world before its memory goes, so that the world does not keep a
// pointer to it.
Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (auto* system = internal::PhysicsSystem::Get("Rigidbody2D")) system->WorldFor(*GetGameObject()).AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

// The message names the game object, or the component itself when it has no object. Vectors must
// pass InRange, while the float overload tests only that the value is finite.
bool Rigidbody2D::CheckFinite(Vector2 value, const char* what) const {
    if (InRange(value)) return true;
    Debug::LogError(format("[Rigidbody2D] '{}': {} {} is out of range or not a number; refused",
                           GetGameObject() ? GetGameObject()->GetName() : GetName(), what, value.ToString()));
    return false;
}

bool Rigidbody2D::CheckFinite(float value, const char* what) const {
    if (std::isfinite(value)) return true;
    Debug::LogError(format("[Rigidbody2D] '{}': {} is not a number; refused",
                           GetGameObject() ? GetGameObject()->GetName() : GetName(), what));
    return false;
}

// Box2D spreads mass by the colliders' areas; the body then takes the mass it was given.
void Rigidbody2D::ApplyMass() {
    // Box2D gives mass only to dynamic bodies, so for other types the value just stays in _mass.
    if (!_b2Body || _b2Body->GetType() != b2_dynamicBody) return;
    // Recomputes the mass data from the fixtures, so that the scale below is measured against the
    // present colliders and not against a mass set earlier.
    _b2Body->ResetMassData();
    b2MassData data;
    _b2Body->GetMassData(&data);
    // Without this test, a body whose colliders give no mass would lead to a division by zero.
    if (data.mass > 0.0f) {
        // For a fixed shape, inertia grows in step with mass, so both take the same factor. If the
        // colliders give mass 4 and inertia 6 and _mass is 2, the scale is 0.5 and the inertia
        // becomes 3. The centre of mass stays where the colliders put it.
        const float scale = _mass / data.mass;
        data.I *= scale;
        data.mass = _mass;
        _b2Body->SetMassData(&data);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_bodyType == type) return;
    // Stored before the call, because UpdateBodySettings is handed only the body and no separate
    // new value. The other setters keep the same order.
    _bodyType = type;
    if (_world) _world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    if (_world) _world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!CheckFinite(scale, "gravity scale")) return;
    _gravityScale = scale;
    if (_world) _world->UpdateBodySettings(*this);
}

// Zero is refused here, unlike for drag. The change goes through ApplyMass and not
// UpdateBodySettings, and without a Box2D body it is only stored.
void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        Debug::LogError(format("[Rigidbody2D] mass {} refused; it must be positive", mass));
        return;
    }
    _mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag) || !(drag >= 0.0f)) {
        Debug::LogError(format("[Rigidbody2D] drag {} refused; it must be 0 or more", drag));
        return;
    }
    _drag = drag;
    if (_world) _world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || !(drag >= 0.0f)) {
        Debug::LogError(format("[Rigidbody2D] angular drag {} refused; it must be 0 or more", drag));
        return;
    }
    _angularDrag = drag;
    if (_world) _world->UpdateBodySettings(*this);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _constraints = constraints;
    if (_world) _world->UpdateBodySettings(*this);
}

// Changes the rotation bit alone and leaves the position bits as they are: freezing FreezePosition
// gives 3 | 4 = 7, and releasing that gives 7 & ~4 = 3.
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const int flag = static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? static_cast<int>(_constraints) | flag
                                                              : static_cast<int>(_constraints) & ~flag));
}

// While a Box2D body exists its live value counts, as steps change it; _velocity answers only when
// there is none.
Vector2 Rigidbody2D::Velocity() const { return _b2Body ? FromB2(_b2Body->GetLinearVelocity()) : _velocity; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!CheckFinite(velocity, "velocity")) return;
    // Calls on a static body are dropped without a message, and the stored velocity is not
    // touched.
    if (_bodyType == RigidbodyType2D::Static) return;
    _velocity = velocity;
    if (_b2Body) _b2Body->SetLinearVelocity(ToB2(velocity));
    // A kinematic body with speed moves in every step from now on.
    if (_world) {
        _world->BodyMoved();
        _world->Watch(*this);
    }
}

float Rigidbody2D::AngularVelocity() const {
    return _b2Body ? _b2Body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(degreesPerSecond, "angular velocity")) return;
    if (_bodyType == RigidbodyType2D::Static) return;
    _angularVelocity = degreesPerSecond;
    // 180 degrees per second goes in as about 3.14 radians.
    if (_b2Body) _b2Body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    if (_world) {
        _world->BodyMoved();
        _world->Watch(*this);
    }
}

Vector2 Rigidbody2D::Position() const {
    if (_b2Body) return FromB2(_b2Body->GetPosition());
    return GetTransform() ? GetTransform()->Position().Xy() : Vector2();
}

// Without a Box2D body the position is dropped, not kept for later as a velocity would be.
void Rigidbody2D::SetPosition(Vector2 position) {
    if (!CheckFinite(position, "position") || !_b2Body) return;
    // SetTransform sets position and angle together, so the present angle is passed back in to
    // keep it.
    _b2Body->SetTransform(ToB2(position), _b2Body->GetAngle());
    // A step does not simulate a sleeping body, so it is woken to react to its new surroundings.
    _b2Body->SetAwake(true);
    if (_world) {
        _world->BodyMoved();
        _world->Watch(*this);
    }
    _writeBack = true;
}

// The Box2D angle is not wrapped, so a body set to 450 degrees reports 450. The transform branch
// measures where the local x axis points, which gives -180 to 180: a quarter turn sends (1, 0, 0)
// to (0, 1, 0), and atan2(1, 0) is 90 degrees.
float Rigidbody2D::Rotation() const {
    if (_b2Body) return _b2Body->GetAngle() * Mathf::Rad2Deg;
    if (!GetTransform()) return 0.0f;
    const Vector3 right = GetTransform()->Rotation() * Vector3(1, 0, 0);
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite(degrees, "rotation") || !_b2Body) return;
    _b2Body->SetTransform(_b2Body->GetPosition(), degrees * Mathf::Deg2Rad);
    _b2Body->SetAwake(true);
    if (_world) {
        _world->BodyMoved();
        _world->Watch(*this);
    }
    _writeBack = true;
}

// Only records the target; the body does not move in this call. A second call before the target is
// used replaces the first. Position and rotation have separate flags, so either can be asked for
// alone.
void Rigidbody2D::MovePosition(Vector2 position) {
    if (!CheckFinite(position, "move target")) return;
    _moveTarget = position;
    _hasMovePosition = true;
    if (_world) {
        _world->MoveAsked();
        _world->Watch(*this);
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(degrees, "move rotation")) return;
    // Kept in radians, unlike _angularVelocity, which is in degrees.
    _moveAngle = degrees * Mathf::Deg2Rad;
    _hasMoveRotation = true;
    if (_world) {
        _world->MoveAsked();
        _world->Watch(*this);
    }
}

// An impulse changes the velocity at once, while forces add up in Box2D until the step. Both wake
// the body through the `true` argument, and nothing is stored when there is no Box2D body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite(force, "force") || !_b2Body) return;
    if (mode == ForceMode2D::Impulse)
        _b2Body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        _b2Body->ApplyForceToCenter(ToB2(force), true);
    if (_world) _world->Watch(*this);
}

// False without a Box2D body, so IsSleeping is true for a body that is in no world.
bool Rigidbody2D::IsAwake() const { return _b2Body && _b2Body->IsAwake(); }

// Box2D also clears the velocities and pending forces of a body put to sleep, so waking it does
// not bring its old motion back.
void Rigidbody2D::Sleep() {
    if (_b2Body) _b2Body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (_b2Body) _b2Body->SetAwake(true);
    if (_world) _world->Watch(*this);
}

void Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& results) const {
    results.clear();
    results.insert(results.end(), _attached.begin(), _attached.end());
}

// Without a world there is no query to empty the results, so they are cleared here.
int Rigidbody2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    if (!_world) {
        results.clear();
        return 0;
    }
    return _world->OverlapBody(*this, filter, results);
}

int Rigidbody2D::Cast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                      float distance) const {
    if (!_world) {
        results.clear();
        return 0;
    }
    // The world takes the distance before the filter, the reverse of this method's own order.
    return _world->BodyCast(*this, direction, distance, filter, results);
}

} // namespace Engine
