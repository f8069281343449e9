#include "engine/physics/internal/world_2d.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/box2d_bridge.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/shape_builder_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::internal {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Position and the turn of the object's x axis about z, as the body sees its object.
void ObjectFrame(const Transform& transform, Vector2& position, float& angle) {
    const Matrix4x4& m = transform.LocalToWorldMatrix();
    position = {m(0, 3), m(1, 3)};
    const Vector3 right = transform.Rotation() * Vector3(1, 0, 0);
    angle = std::atan2(right.y, right.x);
}

float WrapAngle(float radians) { return std::remainder(radians, 2.0f * b2_pi); }

// The collider's object space in the space of the body it belongs to (the world for static ones).
Affine2D PoseOf(const Collider2D& collider, const Rigidbody2D* body) {
    const Matrix4x4& m = collider.GetTransform()->LocalToWorldMatrix();
    Affine2D world{m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)};
    if (!body) return world;
    Vector2 p;
    float angle = 0;
    ObjectFrame(*body->GetTransform(), p, angle);
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float dx = world.tx - p.x, dy = world.ty - p.y;
    return {cs * world.a + sn * world.b, -sn * world.a + cs * world.b,
            cs * world.c + sn * world.d, -sn * world.c + cs * world.d,
            cs * dx + sn * dy,           -sn * dx + cs * dy};
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

} // namespace

class ContactListener2D final : public b2ContactListener {
public:
    explicit ContactListener2D(World2D& world) : _world(world) {}
    void BeginContact(b2Contact* contact) override {
        _world.ContactChanged(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), +1);
    }
    void EndContact(b2Contact* contact) override {
        _world.ContactChanged(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), -1);
    }

private:
    World2D& _world;
};

// Layers decide which colliders meet.
class ContactFilter2DHook final : public b2ContactFilter {
public:
    explicit ContactFilter2DHook(const World2D& world) : _world(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return _world.LayersMeet(ColliderOf(a), ColliderOf(b)); }

private:
    const World2D& _world;
};

World2D::World2D(PhysicsSystem& system, int sceneHandle)
    : _system(system), _sceneHandle(sceneHandle), _listener(std::make_unique<ContactListener2D>(*this)),
      _filterHook(std::make_unique<ContactFilter2DHook>(*this)),
      _world(std::make_unique<b2World>(ToB2(system.gravity))) {
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_filterHook.get());
    b2BodyDef ground;
    _ground = _world->CreateBody(&ground);
}

World2D::~World2D() {
    // Normally empty by now; whatever is left must not reach into the freed world.
    for (Collider2D* collider : _colliders) {
        collider->_fixtures.clear();
        collider->_body = nullptr;
        collider->_world = nullptr;
    }
    for (Rigidbody2D* body : _bodies) {
        body->_b2Body = nullptr;
        body->_attached.clear();
        body->_world = nullptr;
        body->_watched = false;
    }
    _world->SetContactListener(nullptr);
}

bool World2D::LayersMeet(const Collider2D* a, const Collider2D* b) const {
    return a && b && _system.LayersCollide(a->_layer, b->_layer);
}

ContactFilter2D World2D::MaskFilter(int layerMask) const {
    ContactFilter2D filter;
    filter.SetLayerMask(layerMask);
    filter.useTriggers = _system.queriesHitTriggers;
    return filter;
}

// ---- Membership ----

void World2D::AddBody(Rigidbody2D& body) {
    if (body._world) return;
    ++_version;
    _prepareAll = true;
    Vector2 position;
    float angle = 0;
    ObjectFrame(*body.GetTransform(), position, angle);
    if (!InRange(position) || !Finite(angle)) {
        Debug::LogError(
            format("[Rigidbody2D] '{}' has a position out of range or not a number; the body starts at the origin",
                   body.GetGameObject()->GetName()));
        position = {};
        angle = 0;
    }
    b2BodyDef def;
    def.type = ToB2(body._bodyType);
    def.position = ToB2(position);
    def.angle = angle;
    def.linearVelocity = ToB2(body._velocity);
    def.angularVelocity = body._angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = body._drag;
    def.angularDamping = body._angularDrag;
    def.gravityScale = body._gravityScale;
    def.fixedRotation = body.FreezeRotation();
    def.enabled = body._simulated;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body._b2Body = _world->CreateBody(&def);
    if (def.type == b2_kinematicBody) ++_kinematicBodies;
    body._world = this;
    body._transform = body.GetTransform();
    body._transform->FollowByPhysics();
    body._syncedPosition = position;
    body._syncedAngle = angle;
    body._writeBack = false;
    body.GetTransform()->SetHasChanged(false);
    auto at = std::lower_bound(_bodies.begin(), _bodies.end(), &body, CreatedBefore);
    _bodies.insert(at, &body);
    Watch(body);
    body.ApplyMass();
    ReattachUnder(body);
}

void World2D::RemoveBody(Rigidbody2D& body) {
    if (body._world != this) return;
    ++_version;
    body._leaving = true;
    _scratchReattach = body._attached;
    for (Collider2D* collider : _scratchReattach) {
        Detach(*collider);
        if (collider->IsActiveAndEnabled()) Attach(*collider);
    }
    if (body._b2Body) {
        if (body._b2Body->GetType() == b2_kinematicBody) --_kinematicBodies;
        body._velocity = FromB2(body._b2Body->GetLinearVelocity());
        body._angularVelocity = body._b2Body->GetAngularVelocity() * Mathf::Rad2Deg;
        _world->DestroyBody(body._b2Body);
    }
    if (body._watched) {
        _watched.erase(std::remove(_watched.begin(), _watched.end(), &body), _watched.end());
        body._watched = false;
    }
    body._b2Body = nullptr;
    body._attached.clear();
    body._world = nullptr;
    body._leaving = false;
    body._hasMovePosition = body._hasMoveRotation = false;
    const auto at = std::lower_bound(_bodies.begin(), _bodies.end(), &body, CreatedBefore);
    if (at != _bodies.end() && *at == &body) _bodies.erase(at);
}

void World2D::AddCollider(Collider2D& collider) {
    if (collider._world) return;
    ++_version;
    collider._world = this;
    collider._transform = collider.GetTransform();
    collider._transform->FollowByPhysics();
    collider._deafAsOfComponents = ContactPair2D::kNotYet; // worked out in another world, if any
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, CreatedBefore);
    _colliders.insert(at, &collider);
    TrackTrigger(collider);
    Attach(collider);
}

void World2D::RemoveCollider(Collider2D& collider) {
    if (collider._world != this) return;
    ++_version;
    Detach(collider);
    const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, CreatedBefore);
    if (at != _colliders.end() && *at == &collider) _colliders.erase(at);
    const auto trigger = std::lower_bound(_triggers.begin(), _triggers.end(), &collider, CreatedBefore);
    if (trigger != _triggers.end() && *trigger == &collider) _triggers.erase(trigger);
    collider._world = nullptr;
}

void World2D::TrackTrigger(Collider2D& collider) {
    const auto at = std::lower_bound(_triggers.begin(), _triggers.end(), &collider, CreatedBefore);
    const bool listed = at != _triggers.end() && *at == &collider;
    if (collider._isTrigger && !listed) _triggers.insert(at, &collider);
    if (!collider._isTrigger && listed) _triggers.erase(at);
}

void World2D::RebuildCollider(Collider2D& collider) {
    if (collider._world != this) return;
    DestroyFixtures(collider);
    BuildFixtures(collider);
}

void World2D::UpdateColliderSettings(Collider2D& collider) {
    ++_version;
    TrackTrigger(collider);
    // Box2D wakes a body whose fixture turns sensor or back.
    if (collider._body) Watch(*collider._body);
    for (b2Fixture* fixture : collider._fixtures) {
        fixture->SetSensor(collider._isTrigger);
        fixture->SetFriction(collider._material.friction);
        fixture->SetRestitution(collider._material.bounciness);
    }
    // Contacts keep the mix they were made with; refresh the live ones.
    for (b2Contact* contact = _world->GetContactList(); contact; contact = contact->GetNext())
        if (ColliderOf(contact->GetFixtureA()) == &collider || ColliderOf(contact->GetFixtureB()) == &collider) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
}

void World2D::UpdateBodySettings(Rigidbody2D& body) {
    // Constraints among the settings: a frozen body is looked at before each step.
    _prepareAll = true;
    b2Body* b = body._b2Body;
    if (!b) return;
    ++_version;
    Watch(body);
    const bool retyped = b->GetType() != ToB2(body._bodyType), toggled = b->IsEnabled() != body._simulated;
    if (retyped) {
        _kinematicBodies += (ToB2(body._bodyType) == b2_kinematicBody) - (b->GetType() == b2_kinematicBody);
        b->SetType(ToB2(body._bodyType));
    }
    if (toggled) b->SetEnabled(body._simulated);
    // Box2D ends its own contacts here; the trigger overlaps found by this world end with them.
    if (retyped || toggled)
        for (const Collider2D* collider : body._attached) EndManualPairsOf(*collider);
    b->SetGravityScale(body._gravityScale);
    b->SetLinearDamping(body._drag);
    b->SetAngularDamping(body._angularDrag);
    if (b->IsFixedRotation() != body.FreezeRotation()) b->SetFixedRotation(body.FreezeRotation());
    body.ApplyMass();
}

void World2D::RefilterAll() {
    ++_version;
    for (Collider2D* collider : _colliders)
        for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
    FindPairsNextStep();
}

// Refiltered fixtures wait for the end of the next step to meet again; moving the static body
// onto itself makes Box2D look for new pairs at the start of that step instead.
void World2D::FindPairsNextStep() { _ground->SetTransform(_ground->GetPosition(), _ground->GetAngle()); }

void World2D::Evict(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders) {
    const std::vector<Collider2D*> allColliders = _colliders;
    for (Collider2D* collider : allColliders)
        if (collider->GetGameObject()->GetScene().Handle() != _sceneHandle) {
            colliders.push_back(collider);
            RemoveCollider(*collider);
        }
    const std::vector<Rigidbody2D*> allBodies = _bodies;
    for (Rigidbody2D* body : allBodies)
        if (body->GetGameObject()->GetScene().Handle() != _sceneHandle) {
            bodies.push_back(body);
            RemoveBody(*body);
        }
}

Rigidbody2D* World2D::FindBodyFor(const Collider2D& collider) const {
    for (const GameObject* object = collider.GetGameObject(); object; object = object->ParentObject())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()))
                if (body->_b2Body && !body->_leaving && body->_world == this) return body;
    return nullptr;
}

void World2D::Attach(Collider2D& collider) {
    Rigidbody2D* body = FindBodyFor(collider);
    collider._body = body;
    ++_attachments;
    if (body) {
        auto at = std::lower_bound(body->_attached.begin(), body->_attached.end(), &collider, CreatedBefore);
        body->_attached.insert(at, &collider);
    }
    BuildFixtures(collider);
}

void World2D::Detach(Collider2D& collider) {
    DestroyFixtures(collider);
    if (Rigidbody2D* body = collider._body) {
        body->_attached.erase(std::remove(body->_attached.begin(), body->_attached.end(), &collider),
                              body->_attached.end());
        collider._body = nullptr;
        ++_attachments;
        body->ApplyMass();
    }
}

// A new body takes over the colliders below it that belonged to a body higher up or to none.
void World2D::ReattachUnder(Rigidbody2D& body) {
    _scratchReattach.clear();
    body.GetGameObject()->GetComponentsInChildren<Collider2D>(_scratchReattach);
    for (Collider2D* collider : _scratchReattach) {
        if (collider->_world != this || collider->_body == &body) continue;
        if (FindBodyFor(*collider) != &body) continue;
        Detach(*collider);
        Attach(*collider);
    }
}

void World2D::BuildFixtures(Collider2D& collider) {
    ++_version;
    b2Body* target = collider._body ? collider._body->_b2Body : _ground;
    const Affine2D pose = PoseOf(collider, collider._body);
    pose.StoreTo(collider._pose);
    collider._layer = collider.GetGameObject()->GetLayer();
    ShapeBuilder2D builder(collider, target, pose);
    collider.BuildShape(builder);
    if (builder.Refused()) {
        if (!collider._shapeRefused)
            Debug::LogError(
                format("[{}] '{}': the shape is degenerate or out of range at this size and scale; "
                       "{} until that changes",
                       collider.TypeName(), collider.GetGameObject()->GetName(),
                       builder.FixtureCount() > 0 ? "part of it is left out" : "it takes no part in physics"));
        collider._shapeRefused = true;
    } else {
        collider._shapeRefused = false;
    }
    if (collider._body) collider._body->ApplyMass();
}

void World2D::DestroyFixtures(Collider2D& collider) {
    EndManualPairsOf(collider);
    if (collider._fixtures.empty()) return;
    ++_version;
    b2Body* owner = collider._fixtures.front()->GetBody();
    // Box2D reports the end of every touching contact from here.
    for (b2Fixture* fixture : collider._fixtures) owner->DestroyFixture(fixture);
    collider._fixtures.clear();
}

// ---- Stepping ----

void World2D::SyncTransforms() {
    // Nothing moved and no layer changed since the last look: every body and collider is in sync.
    if (_transformChangesSeen == Transform::PhysicsChanges() && _layerChangesSeen == GameObject::LayerChanges()) return;
    _changed.clear();
    for (Rigidbody2D* body : _bodies) {
        Transform* transform = body->_transform;
        if (!body->_b2Body || !transform->HasChanged()) continue;
        _changed.push_back(transform);
        Vector2 position;
        float angle = 0;
        ObjectFrame(*transform, position, angle);
        if (!InRange(position) || !Finite(angle)) {
            if (!body->_poseRefused)
                Debug::LogError(
                    format("[Rigidbody2D] '{}' was moved out of range or to a position that is not a number; "
                           "the body stays where it was",
                           body->GetGameObject()->GetName()));
            body->_poseRefused = true;
            continue;
        }
        body->_poseRefused = false;
        b2Body* b = body->_b2Body;
        // Keep the body's angle continuous: the transform only knows it modulo a turn.
        angle = b->GetAngle() + WrapAngle(angle - b->GetAngle());
        if (FromB2(b->GetPosition()) != position || b->GetAngle() != angle) {
            ++_version;
            b->SetTransform(ToB2(position), angle);
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
            Watch(*body);
        }
        body->_syncedPosition = position;
        body->_syncedAngle = angle;
        body->_writeBack = false;
    }
    // Layers are looked at only once some object's layer changed since the last look.
    const bool layersMayDiffer = _layerChangesSeen != GameObject::LayerChanges();
    _layerChangesSeen = GameObject::LayerChanges();
    for (Collider2D* collider : _colliders) {
        if (layersMayDiffer) {
            const int layer = collider->GetGameObject()->GetLayer();
            if (layer != collider->_layer) {
                ++_version;
                collider->_layer = layer;
                for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
                FindPairsNextStep();
            }
        }
        if (!collider->_transform->HasChanged()) continue;
        _changed.push_back(collider->_transform);
        if (!PoseOf(*collider, collider->_body).NearlyEquals(collider->_pose)) {
            DestroyFixtures(*collider);
            BuildFixtures(*collider);
        }
    }
    // Cleared only now: a body and its colliders may share one transform.
    for (Transform* transform : _changed) transform->SetHasChanged(false);
    _transformChangesSeen = Transform::PhysicsChanges();
}

bool World2D::Simulate(float dt) {
    if (_stepping || _dispatching) {
        Debug::LogError("[PhysicsScene2D] a physics step cannot run inside another step or its contact calls");
        return false;
    }
    if (!(dt > 0.0f) || !Finite(dt)) {
        Debug::LogError(format("[PhysicsScene2D] step of {} seconds refused; it must be positive", dt));
        return false;
    }
    SyncTransforms();
    // Nothing changed between the last pass and here: no body, fixture, setting or layer.
    const bool unchanged = _version == _triggerPassVersion && _system.LayerMatrixChanges() == _triggerPassLayerMatrix;
    ++_version;
    _world->SetGravity(ToB2(_system.gravity));
    _movedThisStep = false;
    PrepareBodies(dt);
    _stepping = true;
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    _stepping = false;
    UpdateKinematicTriggers(unchanged && !_movedThisStep && !_triggerPassKinematicMoving);
    _triggerPassVersion = _version;
    _triggerPassLayerMatrix = _system.LayerMatrixChanges();
    FinishBodies(dt);
    DispatchContacts();
    return true;
}

void World2D::PrepareBodies(float dt) {
    // Only moves asked for and frozen bodies need anything here.
    if (!_prepareAll) return;
    bool frozenSeen = false;
    for (Rigidbody2D* body : _bodies) {
        const bool frozen =
            static_cast<int>(body->_constraints) & static_cast<int>(RigidbodyConstraints2D::FreezePosition);
        frozenSeen = frozenSeen || frozen;
        if (!frozen && !body->_hasMovePosition && !body->_hasMoveRotation) continue;
        b2Body* b = body->_b2Body;
        if (!b || !b->IsEnabled()) continue;
        Watch(*body);
        if (body->_hasMovePosition || body->_hasMoveRotation) {
            _movedThisStep = true;
            if (b->GetType() == b2_staticBody) {
                b->SetTransform(body->_hasMovePosition ? ToB2(body->_moveTarget) : b->GetPosition(),
                                body->_hasMoveRotation ? body->_moveAngle : b->GetAngle());
                body->_hasMovePosition = body->_hasMoveRotation = false;
                body->_writeBack = true;
            } else {
                body->_savedVelocity = FromB2(b->GetLinearVelocity());
                body->_savedAngularVelocity = b->GetAngularVelocity();
                if (body->_hasMovePosition)
                    b->SetLinearVelocity(ToB2((body->_moveTarget - FromB2(b->GetPosition())) / dt));
                if (body->_hasMoveRotation) b->SetAngularVelocity((body->_moveAngle - b->GetAngle()) / dt);
                b->SetAwake(true);
            }
        }
        if (frozen) body->_frozenPosition = FromB2(b->GetPosition());
    }
    // Frozen bodies are looked at in every step; moves are asked for again.
    _prepareAll = frozenSeen;
}

void World2D::Watch(Rigidbody2D& body) {
    if (body._watched || body._world != this) return;
    body._watched = true;
    _watched.push_back(&body);
}

void World2D::FinishBodies(float /*dt*/) {
    // Only a body awake or moved before the step, or one such a body woke through a contact,
    // can have moved in it: the others are not looked at.
    for (std::size_t i = 0; i < _watched.size(); ++i) {
        const b2Body* b = _watched[i]->_b2Body;
        if (!b) continue;
        for (const b2ContactEdge* edge = b->GetContactList(); edge; edge = edge->next) {
            auto* other = reinterpret_cast<Rigidbody2D*>(edge->other->GetUserData().pointer);
            if (!other || other->_watched || other->_world != this) continue;
            if (edge->other->IsAwake() || FromB2(edge->other->GetPosition()) != other->_syncedPosition ||
                edge->other->GetAngle() != other->_syncedAngle) {
                other->_watched = true;
                _watched.push_back(other);
            }
        }
    }
    // In creation order, as a body's write-back may move the objects of bodies below it.
    std::sort(_watched.begin(), _watched.end(), CreatedBefore);
    _watchedNext.clear();
    for (Rigidbody2D* body : _watched) {
        body->_watched = false;
        b2Body* b = body->_b2Body;
        if (!b || !b->IsEnabled()) continue;
        if (b->IsAwake()) _watchedNext.push_back(body);
        // A body that slept through the step where it was left has nothing to finish.
        const bool driven = b->IsAwake() || body->_writeBack || body->_hasMovePosition || body->_hasMoveRotation;
        if (!driven && FromB2(b->GetPosition()) == body->_syncedPosition && b->GetAngle() == body->_syncedAngle)
            continue;
        const bool freezeX = HasFlag(body->_constraints, RigidbodyConstraints2D::FreezePositionX);
        const bool freezeY = HasFlag(body->_constraints, RigidbodyConstraints2D::FreezePositionY);
        if ((freezeX || freezeY) && b->GetType() != b2_staticBody) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            if (freezeX) p.x = body->_frozenPosition.x, v.x = 0;
            if (freezeY) p.y = body->_frozenPosition.y, v.y = 0;
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (body->_hasMovePosition || body->_hasMoveRotation) {
            // A move drives the body for one step; its own speed is what it had before.
            if (body->_hasMovePosition) b->SetLinearVelocity(ToB2(body->_savedVelocity));
            if (body->_hasMoveRotation) b->SetAngularVelocity(body->_savedAngularVelocity);
            body->_hasMovePosition = body->_hasMoveRotation = false;
        }
        WriteBack(*body);
    }
    // A later Watch in this step's contact calls lands in the new list.
    _watched.swap(_watchedNext);
    for (Rigidbody2D* body : _watched) body->_watched = true;
}

// Also for a body that fell asleep at the end of the step: its last bit of motion reaches the
// transform too.
void World2D::WriteBack(Rigidbody2D& body) {
    b2Body* b = body._b2Body;
    const Vector2 position = FromB2(b->GetPosition());
    const float angle = b->GetAngle();
    const bool moved = position != body._syncedPosition, turned = angle != body._syncedAngle;
    if (!body._writeBack && !moved && !turned) return;
    Transform* transform = body._transform;
    // The transform still shows the synced angle unless a body above it was written back since,
    // or the pose was refused.
    const bool inSync = !transform->HasChanged() && !body._poseRefused;
    if (moved || body._writeBack) {
        const float z = transform->Parent() == nullptr ? transform->LocalPosition().z : transform->Position().z;
        transform->SetPosition(Vector3(position.x, position.y, z));
    }
    if (turned || body._writeBack || !inSync) {
        // Turn the object about z by what it lacks, so that tilts and mirroring about x or y stay.
        const Quaternion rotation = transform->Rotation();
        float current = body._syncedAngle;
        if (!inSync) {
            const Vector3 right = rotation * Vector3(1, 0, 0);
            current = std::atan2(right.y, right.x);
        }
        const float turn = WrapAngle(angle - current);
        if (std::fabs(turn) > 1e-6f)
            transform->SetRotation(Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3(0, 0, 1)) * rotation);
    }
    body._syncedPosition = position;
    body._syncedAngle = angle;
    body._writeBack = false;
    transform->SetHasChanged(false);
}

// Box2D makes contacts only where a dynamic body takes part. Triggers also meet kinematic
// bodies against kinematic and static colliders; those overlaps are found here after each step,
// from the triggers' side, so that a world without triggers pays nothing for them.
void World2D::UpdateKinematicTriggers(bool still) {
    if (_manualPairs.empty() && (_kinematicBodies == 0 || _triggers.empty())) return;
    // Kinematic and static bodies move only when told or by their own speed: a still world
    // keeps the overlaps it had, and pays nothing for its triggers.
    if (still) return;
    _triggerPassKinematicMoving = false;
    for (const Rigidbody2D* body : _bodies) {
        const b2Body* b = body->_b2Body;
        if (!b || b->GetType() != b2_kinematicBody) continue;
        const b2Vec2 v = b->GetLinearVelocity();
        if (v.x != 0 || v.y != 0 || b->GetAngularVelocity() != 0) {
            _triggerPassKinematicMoving = true;
            break;
        }
    }
    _manualNext.clear();
    for (Collider2D* trigger : _triggers) {
        for (b2Fixture* fixture : trigger->_fixtures) {
            const b2Body* b = fixture->GetBody();
            if (!b->IsEnabled() || b->GetType() == b2_dynamicBody) continue;
            const bool kinematic = b->GetType() == b2_kinematicBody;
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
            QueryAABB(*_world, box, [&](b2Fixture* other) {
                Collider2D* otherCollider = ColliderOf(other);
                const b2Body* otherBody = other->GetBody();
                if (!otherCollider || otherBody == b || otherBody->GetType() == b2_dynamicBody) return;
                if (!kinematic && otherBody->GetType() != b2_kinematicBody) return;
                if (!_system.LayersCollide(trigger->_layer, otherCollider->_layer)) return;
                if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, b->GetTransform(),
                                   otherBody->GetTransform()))
                    return;
                ManualPair pair{trigger->GetInstanceID(), otherCollider->GetInstanceID(), trigger, otherCollider};
                if (pair.idA > pair.idB) std::swap(pair.idA, pair.idB), std::swap(pair.a, pair.b);
                _manualNext.push_back(pair);
            });
        }
    }
    std::sort(_manualNext.begin(), _manualNext.end());
    _manualNext.erase(std::unique(_manualNext.begin(), _manualNext.end()), _manualNext.end());
    // Both lists are sorted: walk them together for what began and what ended.
    std::size_t i = 0, j = 0;
    while (i < _manualPairs.size() || j < _manualNext.size()) {
        if (j == _manualNext.size() || (i < _manualPairs.size() && _manualPairs[i] < _manualNext[j])) {
            ContactChanged(_manualPairs[i].a, _manualPairs[i].b, -1);
            ++i;
        } else if (i == _manualPairs.size() || _manualNext[j] < _manualPairs[i]) {
            ContactChanged(_manualNext[j].a, _manualNext[j].b, +1);
            ++j;
        } else {
            ++i, ++j;
        }
    }
    _manualPairs.swap(_manualNext);
}

RaycastHit2D World2D::RaycastFirstInLayers(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const ContactFilter2D filter = MaskFilter(layerMask);
    RayMemo& memo = _rayMemo;
    if (memo.valid && memo.version == _version && memo.layerChanges == GameObject::LayerChanges() &&
        memo.origin == origin && memo.direction == direction && memo.distance == distance &&
        memo.layerMask == layerMask && memo.useTriggers == filter.useTriggers)
        return memo.hit;
    const RaycastHit2D hit = RaycastFirst(origin, direction, distance, filter);
    // A refused query logs each time it is asked: only sound ones are kept.
    memo.valid = InRange(origin) && Finite(direction) && distance >= 0.0f;
    memo.origin = origin;
    memo.direction = direction;
    memo.distance = distance;
    memo.layerMask = layerMask;
    memo.useTriggers = filter.useTriggers;
    memo.version = _version;
    memo.layerChanges = GameObject::LayerChanges();
    memo.hit = hit;
    return hit;
}

void World2D::EndManualPairsOf(const Collider2D& collider) {
    const std::int64_t id = collider.GetInstanceID();
    std::size_t out = 0;
    for (std::size_t i = 0; i < _manualPairs.size(); ++i) {
        const ManualPair pair = _manualPairs[i];
        if (pair.idA == id || pair.idB == id) {
            ContactChanged(pair.a, pair.b, -1);
            continue;
        }
        _manualPairs[out++] = pair;
    }
    _manualPairs.resize(out);
}

} // namespace Engine::internal
