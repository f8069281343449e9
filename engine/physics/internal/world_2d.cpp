#include "engine/physics/internal/world_2d.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/shape_builder_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::internal {

// The only caller of the contact hooks, which are protected in Component.
struct ContactDispatch {
    static bool CanReceive(const Component& c) { return c._created && !c._destroying; }
    static void Trigger(Component& c, int phase, Collider2D* other) {
        if (phase == 0)
            c.OnTriggerEnter2D(other);
        else if (phase == 1)
            c.OnTriggerStay2D(other);
        else
            c.OnTriggerExit2D(other);
    }
    static void Collision(Component& c, int phase, const Collision2D& collision) {
        if (phase == 0)
            c.OnCollisionEnter2D(collision);
        else if (phase == 1)
            c.OnCollisionStay2D(collision);
        else
            c.OnCollisionExit2D(collision);
    }
};

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Longest ray or cast; an infinite distance is taken as this.
constexpr float kMaxQueryLength = 1.0e6f;
constexpr float kMaxCoordinate = 1.0e7f;
// Query shapes that come this close to a collider overlap it.
constexpr float kTouchTolerance = 1.0e-4f;
constexpr int kMaxCastIterations = 32;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool InRange(Vector2 v) { return Finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate; }

Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Radius around the shape's core: a circle's own, an edge's rounding; polygons have none (Box2D's
// contact skin is not part of the shape).
float SurfaceRadius(const b2Shape* shape) {
    if (shape->GetType() == b2Shape::e_circle) return shape->m_radius;
    return std::max(0.0f, shape->m_radius - b2_polygonRadius);
}

void CoreProxy(const b2Shape* shape, b2DistanceProxy& proxy) {
    proxy.Set(shape, 0);
    proxy.m_radius = 0.0f;
}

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

bool HitBefore(const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

bool CreatedBefore(const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); }

void AddUnique(std::vector<Collider2D*>& results, Collider2D* collider) {
    if (std::find(results.begin(), results.end(), collider) == results.end()) results.push_back(collider);
}

// Keeps one hit per collider, the nearest.
void AddHit(std::vector<RaycastHit2D>& results, const RaycastHit2D& hit) {
    for (RaycastHit2D& existing : results)
        if (existing.collider == hit.collider) {
            if (hit.distance < existing.distance) existing = hit;
            return;
        }
    results.push_back(hit);
}

RaycastHit2D MakeHit(Collider2D* collider) {
    RaycastHit2D hit;
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    hit.transform = collider->GetTransform();
    return hit;
}

b2AABB ProxyBounds(const b2DistanceProxy& proxy, float radius, const b2Transform& xf) {
    b2AABB box;
    box.lowerBound = box.upperBound = b2Mul(xf, proxy.m_vertices[0]);
    for (int i = 1; i < proxy.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, proxy.m_vertices[i]);
        box.lowerBound = b2Min(box.lowerBound, v);
        box.upperBound = b2Max(box.upperBound, v);
    }
    const b2Vec2 r(radius, radius);
    box.lowerBound -= r;
    box.upperBound += r;
    return box;
}

template <typename F> class QueryCallback final : public b2QueryCallback {
public:
    explicit QueryCallback(F f) : _f(f) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _f(fixture);
        return true;
    }

private:
    F _f;
};

template <typename F> void QueryAABB(b2World& world, const b2AABB& box, F f) {
    QueryCallback<F> callback(f);
    world.QueryAABB(&callback, box);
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
    body._world = this;
    body._syncedPosition = position;
    body._syncedAngle = angle;
    body._writeBack = false;
    body.GetTransform()->SetHasChanged(false);
    auto at = std::lower_bound(_bodies.begin(), _bodies.end(), &body, [](const Rigidbody2D* a, const Rigidbody2D* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    _bodies.insert(at, &body);
    body.ApplyMass();
    ReattachUnder(body);
}

void World2D::RemoveBody(Rigidbody2D& body) {
    if (body._world != this) return;
    body._leaving = true;
    _scratchReattach = body._attached;
    for (Collider2D* collider : _scratchReattach) {
        Detach(*collider);
        if (collider->IsActiveAndEnabled()) Attach(*collider);
    }
    if (body._b2Body) {
        body._velocity = FromB2(body._b2Body->GetLinearVelocity());
        body._angularVelocity = body._b2Body->GetAngularVelocity() * Mathf::Rad2Deg;
        _world->DestroyBody(body._b2Body);
    }
    body._b2Body = nullptr;
    body._attached.clear();
    body._world = nullptr;
    body._leaving = false;
    body._hasMovePosition = body._hasMoveRotation = false;
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), &body), _bodies.end());
}

void World2D::AddCollider(Collider2D& collider) {
    if (collider._world) return;
    collider._world = this;
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, CreatedBefore);
    _colliders.insert(at, &collider);
    Attach(collider);
}

void World2D::RemoveCollider(Collider2D& collider) {
    if (collider._world != this) return;
    Detach(collider);
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), &collider), _colliders.end());
    collider._world = nullptr;
}

void World2D::RebuildCollider(Collider2D& collider) {
    if (collider._world != this) return;
    DestroyFixtures(collider);
    BuildFixtures(collider);
}

void World2D::UpdateColliderSettings(Collider2D& collider) {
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
    b2Body* b = body._b2Body;
    if (!b) return;
    const bool retyped = b->GetType() != ToB2(body._bodyType), toggled = b->IsEnabled() != body._simulated;
    if (retyped) b->SetType(ToB2(body._bodyType));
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
    b2Body* owner = collider._fixtures.front()->GetBody();
    // Box2D reports the end of every touching contact from here.
    for (b2Fixture* fixture : collider._fixtures) owner->DestroyFixture(fixture);
    collider._fixtures.clear();
}

// ---- Stepping ----

void World2D::SyncTransforms() {
    _changed.clear();
    for (Rigidbody2D* body : _bodies) {
        Transform* transform = body->GetTransform();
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
            b->SetTransform(ToB2(position), angle);
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
        }
        body->_syncedPosition = position;
        body->_syncedAngle = angle;
        body->_writeBack = false;
    }
    for (Collider2D* collider : _colliders) {
        const int layer = collider->GetGameObject()->GetLayer();
        if (layer != collider->_layer) {
            collider->_layer = layer;
            for (b2Fixture* fixture : collider->_fixtures) fixture->Refilter();
            FindPairsNextStep();
        }
        if (!collider->GetTransform()->HasChanged()) continue;
        _changed.push_back(collider->GetTransform());
        if (!PoseOf(*collider, collider->_body).NearlyEquals(collider->_pose)) {
            DestroyFixtures(*collider);
            BuildFixtures(*collider);
        }
    }
    // Cleared only now: a body and its colliders may share one transform.
    for (Transform* transform : _changed) transform->SetHasChanged(false);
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
    _world->SetGravity(ToB2(_system.gravity));
    PrepareBodies(dt);
    _stepping = true;
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    _stepping = false;
    UpdateKinematicTriggers();
    FinishBodies(dt);
    DispatchContacts();
    return true;
}

void World2D::PrepareBodies(float dt) {
    for (Rigidbody2D* body : _bodies) {
        b2Body* b = body->_b2Body;
        if (!b || !b->IsEnabled()) continue;
        if (body->_hasMovePosition || body->_hasMoveRotation) {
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
        if (static_cast<int>(body->_constraints) & static_cast<int>(RigidbodyConstraints2D::FreezePosition))
            body->_frozenPosition = FromB2(b->GetPosition());
    }
}

void World2D::FinishBodies(float /*dt*/) {
    for (Rigidbody2D* body : _bodies) {
        b2Body* b = body->_b2Body;
        if (!b || !b->IsEnabled()) continue;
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
}

void World2D::WriteBack(Rigidbody2D& body) {
    b2Body* b = body._b2Body;
    if (!body._writeBack && (b->GetType() == b2_staticBody || !b->IsAwake())) return;
    const Vector2 position = FromB2(b->GetPosition());
    const float angle = b->GetAngle();
    if (!body._writeBack && position == body._syncedPosition && angle == body._syncedAngle) return;
    Transform* transform = body.GetTransform();
    const bool root = transform->Parent() == nullptr;
    if (position != body._syncedPosition || body._writeBack) {
        const float z = root ? transform->LocalPosition().z : transform->Position().z;
        transform->SetPosition(Vector3(position.x, position.y, z));
    }
    // Turn the object about z by what it lacks, so that tilts and mirroring about x or y stay.
    const Quaternion rotation = transform->Rotation();
    const Vector3 right = rotation * Vector3(1, 0, 0);
    const float turn = WrapAngle(angle - std::atan2(right.y, right.x));
    if (std::fabs(turn) > 1e-6f)
        transform->SetRotation(Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3(0, 0, 1)) * rotation);
    body._syncedPosition = position;
    body._syncedAngle = angle;
    body._writeBack = false;
    transform->SetHasChanged(false);
}

// Box2D makes contacts only where a dynamic body takes part. Triggers also meet kinematic
// bodies against kinematic and static colliders; those overlaps are found here after each step.
void World2D::UpdateKinematicTriggers() {
    _manualNext.clear();
    for (Rigidbody2D* body : _bodies) {
        b2Body* b = body->_b2Body;
        if (!b || !b->IsEnabled() || b->GetType() != b2_kinematicBody) continue;
        for (Collider2D* collider : body->_attached) {
            for (b2Fixture* fixture : collider->_fixtures) {
                b2AABB box;
                fixture->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
                QueryAABB(*_world, box, [&](b2Fixture* other) {
                    Collider2D* otherCollider = ColliderOf(other);
                    const b2Body* otherBody = other->GetBody();
                    if (!otherCollider || otherBody == b || otherBody->GetType() == b2_dynamicBody) return;
                    if (!collider->_isTrigger && !otherCollider->_isTrigger) return;
                    if (!_system.LayersCollide(collider->_layer, otherCollider->_layer)) return;
                    if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, b->GetTransform(),
                                       otherBody->GetTransform()))
                        return;
                    ManualPair pair{collider->GetInstanceID(), otherCollider->GetInstanceID(), collider, otherCollider};
                    if (pair.idA > pair.idB) std::swap(pair.idA, pair.idB), std::swap(pair.a, pair.b);
                    _manualNext.push_back(pair);
                });
            }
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

// ---- Contacts ----

void World2D::ContactChanged(Collider2D* a, Collider2D* b, int delta) {
    if (!a || !b || a == b) return;
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    const std::int64_t idA = a->GetInstanceID(), idB = b->GetInstanceID();
    auto at = std::lower_bound(_pairs.begin(), _pairs.end(), std::make_pair(idA, idB),
                               [](const ContactPair& p, const std::pair<std::int64_t, std::int64_t>& key) {
                                   return p.idA != key.first ? p.idA < key.first : p.idB < key.second;
                               });
    const bool found = at != _pairs.end() && at->idA == idA && at->idB == idB;
    if (!found) {
        if (delta <= 0) return;
        ContactPair pair;
        pair.idA = idA;
        pair.idB = idB;
        at = _pairs.insert(at, std::move(pair));
    }
    ContactPair& pair = *at;
    const bool wasZero = pair.touching == 0;
    pair.touching = std::max(0, pair.touching + delta);
    if (wasZero && pair.touching > 0) {
        pair.a = a;
        pair.b = b;
        pair.began = true;
        pair.trigger = a->_isTrigger || b->_isTrigger;
    }
}

void World2D::DispatchContacts() {
    if (_dispatching) return;
    _dispatching = true;
    // Calls may end contacts of pairs further on (those are sent in this pass) but never add pairs.
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        ContactPair& pair = _pairs[i];
        const bool touching = pair.touching > 0;
        const bool enter = !pair.wasTouching && pair.began;
        const bool stay = pair.wasTouching && touching;
        const bool exit = (pair.wasTouching || pair.began) && !touching;
        pair.wasTouching = touching;
        pair.began = false;
        if (!enter && !stay && !exit) continue;
        const ContactPair snapshot = pair;
        if (enter) Send(Phase::Enter, snapshot);
        if (stay) Send(Phase::Stay, snapshot);
        if (exit) Send(Phase::Exit, snapshot);
    }
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(),
                                [](const ContactPair& p) { return p.touching == 0 && !p.wasTouching && !p.began; }),
                 _pairs.end());
    _dispatching = false;
}

void World2D::Send(Phase phase, const ContactPair& pair) {
    if (Collider2D* a = pair.a.Get()) SendTo(a, pair.b.Get(), phase, pair.trigger);
    if (Collider2D* b = pair.b.Get()) SendTo(b, pair.a.Get(), phase, pair.trigger);
}

void World2D::SendTo(Collider2D* receiver, Collider2D* other, Phase phase, bool trigger) {
    RuntimeState* state = TryState();
    if (!state) return;
    // The collider's object hears of it, and so does its body's object when that is another.
    _receivers.clear();
    for (const auto& component : receiver->GetGameObject()->Components()) _receivers.emplace_back(component.get());
    if (receiver->_body && receiver->_body->GetGameObject() != receiver->GetGameObject())
        for (const auto& component : receiver->_body->GetGameObject()->Components())
            _receivers.emplace_back(component.get());

    const Weak<Collider2D> self(receiver), otherWeak(other);
    const Weak<Rigidbody2D> otherBody(other ? other->_body : nullptr);
    Collision2D collision;
    if (!trigger) FillCollision(collision, receiver, other, phase != Phase::Exit);
    const int phaseIndex = static_cast<int>(phase);
    // Indexing, since a call may add components to the object (added ones wait for the next step).
    const std::size_t count = _receivers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _receivers[i].Get();
        if (!component || !ContactDispatch::CanReceive(*component)) continue;
        // A call may have destroyed either collider; later receivers see none in its place.
        if (trigger) {
            Collider2D* argument = otherWeak.Get();
            state->Invoke(component, [&] { ContactDispatch::Trigger(*component, phaseIndex, argument); });
        } else {
            collision.collider = otherWeak.Get();
            collision.rigidbody = otherBody.Get();
            collision.otherCollider = self.Get();
            state->Invoke(component, [&] { ContactDispatch::Collision(*component, phaseIndex, collision); });
        }
    }
}

void World2D::FillCollision(Collision2D& collision, Collider2D* receiver, Collider2D* other, bool withContacts) const {
    collision.otherCollider = receiver;
    collision.collider = other;
    collision.otherRigidbody = receiver->_body;
    collision.rigidbody = other ? other->_body : nullptr;
    collision.contactCount = 0;
    const b2Body* own = receiver->_body ? receiver->_body->_b2Body : nullptr;
    const b2Body* theirs = collision.rigidbody ? collision.rigidbody->_b2Body : nullptr;
    const Vector2 ownVelocity = own ? FromB2(own->GetLinearVelocity()) : Vector2();
    const Vector2 theirVelocity = theirs ? FromB2(theirs->GetLinearVelocity()) : Vector2();
    collision.relativeVelocity = theirVelocity - ownVelocity;
    if (!withContacts || !other) return;
    // Walk the contacts of whichever side has a body of its own (the static body has them all).
    const b2Body* walk = own ? own : theirs;
    if (!walk) return;
    for (const b2ContactEdge* edge = walk->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        const Collider2D* ca = ColliderOf(contact->GetFixtureA());
        const Collider2D* cb = ColliderOf(contact->GetFixtureB());
        const bool receiverIsA = ca == receiver && cb == other;
        if (!receiverIsA && !(ca == other && cb == receiver)) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const b2Manifold* local = contact->GetManifold();
        // Box2D's normal points from A to B; the receiver's points away from the other collider.
        const Vector2 normal = receiverIsA ? -FromB2(manifold.normal) : FromB2(manifold.normal);
        for (int p = 0; p < local->pointCount && collision.contactCount < Collision2D::MaxContacts; ++p) {
            ContactPoint2D& point = collision.contacts[collision.contactCount++];
            point.point = FromB2(manifold.points[p]);
            point.normal = normal;
            point.separation = manifold.separations[p];
            point.normalImpulse = local->points[p].normalImpulse;
        }
    }
}

bool World2D::IsTouching(const Collider2D& collider, const Collider2D* other, const ContactFilter2D* filter) const {
    const std::int64_t id = collider.GetInstanceID();
    for (const ContactPair& pair : _pairs) {
        if (pair.touching == 0 || (pair.idA != id && pair.idB != id)) continue;
        const Collider2D* candidate = pair.idA == id ? pair.b.Get() : pair.a.Get();
        if (!candidate) continue;
        if (other && candidate != other) continue;
        if (filter) {
            if (!Accepts(*filter, candidate)) continue;
            if (filter->useNormalAngle) {
                Collision2D contact;
                FillCollision(contact, const_cast<Collider2D*>(&collider), const_cast<Collider2D*>(candidate), true);
                if (contact.contactCount == 0 || filter->IsFilteringNormalAngle(contact.contacts[0].normal)) continue;
            }
        }
        return true;
    }
    return false;
}

// ---- Queries ----

bool World2D::Accepts(const ContactFilter2D& filter, const Collider2D* collider) const {
    if (filter.IsFilteringTrigger(collider)) return false;
    // Only look at the object when the filter asks something of it.
    const bool allLayers = !filter.useLayerMask || filter.layerMask == LayerMask::Everything;
    if (allLayers && !filter.useDepth) return true;
    const GameObject* object = collider->GetGameObject();
    return !filter.IsFilteringLayerMask(object) && !filter.IsFilteringDepth(object);
}

namespace {

bool CheckQuery(const char* what, Vector2 origin, float distance) {
    if (!InRange(origin) || std::isnan(distance)) {
        Debug::LogError(format("[Physics2D] {} refused: the origin is out of range or not a number", what));
        return false;
    }
    if (distance < 0.0f) {
        Debug::LogError(format("[Physics2D] {} refused: distance {} is negative", what, distance));
        return false;
    }
    return true;
}

class RayCallback final : public b2RayCastCallback {
public:
    RayCallback(const World2D& world, const ContactFilter2D& filter, const Collider2D* ignore, float length,
                std::vector<RaycastHit2D>& results)
        : _world(world), _filter(filter), _ignore(ignore), _length(length), _results(results) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider == _ignore || !_world.Accepts(_filter, collider)) return -1.0f;
        if (_filter.IsFilteringNormalAngle(FromB2(normal))) return -1.0f;
        RaycastHit2D hit = MakeHit(collider);
        hit.point = hit.centroid = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * _length;
        AddHit(_results, hit);
        return 1.0f;
    }

private:
    const World2D& _world;
    const ContactFilter2D& _filter;
    const Collider2D* _ignore;
    float _length;
    std::vector<RaycastHit2D>& _results;
};

} // namespace

int World2D::Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                     std::vector<RaycastHit2D>& results, const Collider2D* ignore) {
    results.clear();
    if (!CheckQuery("Raycast", origin, distance) || !Finite(direction)) return 0;
    const Vector2 unit = direction.Normalized();
    const float length = std::min(distance, kMaxQueryLength);
    // A ray that starts inside a collider hits it where it starts.
    b2AABB at;
    at.lowerBound = ToB2(origin) - b2Vec2(b2_epsilon, b2_epsilon);
    at.upperBound = ToB2(origin) + b2Vec2(b2_epsilon, b2_epsilon);
    QueryAABB(*_world, at, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider == ignore || !Accepts(filter, collider) || !fixture->TestPoint(ToB2(origin))) return;
        const Vector2 normal = -unit;
        if (filter.IsFilteringNormalAngle(normal)) return;
        RaycastHit2D hit = MakeHit(collider);
        hit.point = hit.centroid = origin;
        hit.normal = normal;
        AddHit(results, hit);
    });
    if (unit.SqrMagnitude() > 0.0f && length > 0.0f) {
        RayCallback callback(*this, filter, ignore, length, results);
        _world->RayCast(&callback, ToB2(origin), ToB2(origin + unit * length));
    }
    std::sort(results.begin(), results.end(), HitBefore);
    return static_cast<int>(results.size());
}

RaycastHit2D World2D::RaycastFirst(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter) {
    Raycast(origin, direction, distance, filter, _scratchHits);
    return _scratchHits.empty() ? RaycastHit2D() : _scratchHits.front();
}

int World2D::CastProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& start, Vector2 direction,
                       float distance, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                       const Rigidbody2D* ignoreBody, bool append) {
    if (!append) results.clear();
    const Vector2 unit = direction.Normalized();
    const float length = std::min(distance, kMaxQueryLength);
    const b2Vec2 translation = ToB2(unit * length);
    b2Transform end = start;
    end.p += translation;
    b2AABB box;
    box.Combine(ProxyBounds(proxy, radius, start), ProxyBounds(proxy, radius, end));
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || (ignoreBody && collider->_body == ignoreBody) || !Accepts(filter, collider)) return;
        b2DistanceInput input;
        input.proxyA = proxy;
        CoreProxy(fixture->GetShape(), input.proxyB);
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = false;
        const float radii = radius + SurfaceRadius(fixture->GetShape());
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        // Conservative advancement: the gap is convex along a straight sweep, so stepping to where
        // its tangent reaches zero never passes the first touch.
        float t = 0.0f;
        bool hit = false;
        for (int iteration = 0; iteration < kMaxCastIterations; ++iteration) {
            input.transformA = start;
            input.transformA.p += t * translation;
            b2Distance(&output, &cache, &input);
            const float gap = output.distance - radii;
            if (gap <= kTouchTolerance) {
                hit = true;
                break;
            }
            const b2Vec2 towards = (1.0f / output.distance) * (output.pointB - output.pointA);
            const float closing = b2Dot(translation, towards);
            if (closing <= 0.0f) break;
            t += gap / closing;
            if (t > 1.0f) break;
        }
        if (!hit) return;
        const Vector2 towards =
            output.distance > b2_epsilon ? FromB2((1.0f / output.distance) * (output.pointB - output.pointA)) : unit;
        const Vector2 normal = -towards;
        if (filter.IsFilteringNormalAngle(normal)) return;
        RaycastHit2D result = MakeHit(collider);
        result.point = FromB2(output.pointB) - towards * SurfaceRadius(fixture->GetShape());
        result.normal = normal;
        result.centroid = FromB2(start.p) + unit * (t * length);
        result.fraction = t;
        result.distance = t * length;
        AddHit(results, result);
    });
    std::sort(results.begin(), results.end(), HitBefore);
    return static_cast<int>(results.size());
}

int World2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!CheckQuery("CircleCast", origin, distance) || !Finite(direction)) return 0;
    if (!(radius >= 0.0f)) {
        Debug::LogError(format("[Physics2D] CircleCast refused: radius {} must be 0 or more", radius));
        return 0;
    }
    const b2Vec2 center(0.0f, 0.0f);
    b2DistanceProxy proxy;
    proxy.Set(&center, 1, 0.0f);
    b2Transform start(ToB2(origin), b2Rot(0.0f));
    return CastProxy(proxy, std::min(radius, kMaxQueryLength), start, direction, distance, filter, results, nullptr,
                     false);
}

int World2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                     const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!CheckQuery("BoxCast", origin, distance) || !Finite(direction) || !Finite(angle)) return 0;
    if (!(size.x >= 0.0f && size.y >= 0.0f)) {
        Debug::LogError(format("[Physics2D] BoxCast refused: size {} must not be negative", size.ToString()));
        return 0;
    }
    const float hx = std::min(size.x, kMaxQueryLength) * 0.5f, hy = std::min(size.y, kMaxQueryLength) * 0.5f;
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy proxy;
    proxy.Set(corners, 4, 0.0f);
    b2Transform start(ToB2(origin), b2Rot(angle * Mathf::Deg2Rad));
    return CastProxy(proxy, 0.0f, start, direction, distance, filter, results, nullptr, false);
}

int World2D::BodyCast(const Rigidbody2D& body, Vector2 direction, float distance, const ContactFilter2D& filter,
                      std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!body._b2Body || !body._b2Body->IsEnabled()) return 0;
    if (!CheckQuery("Rigidbody2D.Cast", body.Position(), distance) || !Finite(direction)) return 0;
    const b2Transform& xf = body._b2Body->GetTransform();
    for (const Collider2D* collider : body._attached)
        for (const b2Fixture* fixture : collider->_fixtures) {
            b2DistanceProxy proxy;
            CoreProxy(fixture->GetShape(), proxy);
            CastProxy(proxy, SurfaceRadius(fixture->GetShape()), xf, direction, distance, filter, results, &body, true);
        }
    std::sort(results.begin(), results.end(), HitBefore);
    return static_cast<int>(results.size());
}

RaycastHit2D World2D::GetRayIntersection(const Ray& ray, float distance, const ContactFilter2D& filter) {
    const Vector3 o = ray.origin, d = ray.direction;
    if (!InRange(o.Xy()) || !std::isfinite(o.z) || !Finite(d.Xy()) || !std::isfinite(d.z) || std::isnan(distance) ||
        distance < 0.0f) {
        Debug::LogError("[Physics2D] GetRayIntersection refused: the ray or distance is out of range or not a number");
        return {};
    }
    // A ray along the world's plane crosses no collider's plane.
    if (std::fabs(d.z) < 1e-6f) return {};
    const float length = std::min(distance, kMaxQueryLength);
    const Vector3 far = o + d * length;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(o.x, far.x), std::min(o.y, far.y)) - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = b2Vec2(std::max(o.x, far.x), std::max(o.y, far.y)) + b2Vec2(b2_epsilon, b2_epsilon);
    RaycastHit2D best;
    float bestT = 0.0f;
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || !Accepts(filter, collider)) return;
        // Each collider lies in the plane of its object's z.
        const float t = (collider->GetTransform()->Position().z - o.z) / d.z;
        if (!(t >= 0.0f && t <= length)) return;
        const Vector3 p = o + d * t;
        if (!fixture->TestPoint(b2Vec2(p.x, p.y))) return;
        if (best.collider && (t > bestT || (t == bestT && best.collider->GetInstanceID() < collider->GetInstanceID())))
            return;
        best = MakeHit(collider);
        best.point = best.centroid = p.Xy();
        best.normal = Vector2(-d.x, -d.y).Normalized();
        best.distance = t;
        best.fraction = length > 0.0f ? t / length : 0.0f;
        bestT = t;
    });
    return best;
}

int World2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(point)) {
        Debug::LogError("[Physics2D] OverlapPoint refused: the point is out of range or not a number");
        return 0;
    }
    b2AABB at;
    at.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    at.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    QueryAABB(*_world, at, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider && Accepts(filter, collider) && fixture->TestPoint(ToB2(point))) AddUnique(results, collider);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& transform,
                          const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    QueryAABB(*_world, ProxyBounds(proxy, radius, transform), [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || !Accepts(filter, collider)) return;
        b2DistanceInput input;
        input.proxyA = proxy;
        CoreProxy(fixture->GetShape(), input.proxyB);
        input.transformA = transform;
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        if (output.distance - radius - SurfaceRadius(fixture->GetShape()) <= kTouchTolerance)
            AddUnique(results, collider);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                           std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(center) || !(radius >= 0.0f)) {
        Debug::LogError(
            "[Physics2D] OverlapCircle refused: the centre is out of range or the radius is negative or not a number");
        return 0;
    }
    const b2Vec2 origin(0.0f, 0.0f);
    b2DistanceProxy proxy;
    proxy.Set(&origin, 1, 0.0f);
    return OverlapProxy(proxy, std::min(radius, kMaxQueryLength), b2Transform(ToB2(center), b2Rot(0.0f)), filter,
                        results);
}

int World2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(center) || !Finite(angle) || !(size.x >= 0.0f && size.y >= 0.0f)) {
        Debug::LogError("[Physics2D] OverlapBox refused: the centre or angle is out of range or the size is negative");
        return 0;
    }
    const float hx = std::min(size.x, kMaxQueryLength) * 0.5f, hy = std::min(size.y, kMaxQueryLength) * 0.5f;
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy proxy;
    proxy.Set(corners, 4, 0.0f);
    return OverlapProxy(proxy, 0.0f, b2Transform(ToB2(center), b2Rot(angle * Mathf::Deg2Rad)), filter, results);
}

void World2D::OverlapShape(const b2Shape& shape, int child, const b2Transform& transform, const Collider2D& self,
                           const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    b2AABB box;
    shape.ComputeAABB(&box, transform, child);
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider == &self || !Accepts(filter, collider)) return;
        if (self._body && collider->_body == self._body) return;
        // As contacts see it: Box2D's skin included, so resting shapes count as overlapping.
        if (b2TestOverlap(&shape, child, fixture->GetShape(), 0, transform, fixture->GetBody()->GetTransform()))
            AddUnique(results, collider);
    });
}

int World2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
    results.clear();
    for (const b2Fixture* fixture : collider._fixtures)
        if (fixture->GetBody()->IsEnabled())
            OverlapShape(*fixture->GetShape(), 0, fixture->GetBody()->GetTransform(), collider, filter, results);
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapBody(const Rigidbody2D& body, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    if (!body._b2Body || !body._b2Body->IsEnabled()) return 0;
    for (const Collider2D* collider : body._attached)
        for (const b2Fixture* fixture : collider->_fixtures)
            OverlapShape(*fixture->GetShape(), 0, body._b2Body->GetTransform(), *collider, filter, results);
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

Engine::Bounds World2D::ColliderBounds(const Collider2D& collider) const {
    const Vector3 position = collider.GetTransform()->Position();
    Engine::Bounds bounds(position, Vector3::Zero());
    bool any = false;
    auto include = [&](b2Vec2 low, b2Vec2 high) {
        const Vector3 min(low.x, low.y, position.z), max(high.x, high.y, position.z);
        if (!any)
            bounds.SetMinMax(min, max);
        else
            bounds.SetMinMax(Vector3::Min(bounds.Min(), min), Vector3::Max(bounds.Max(), max));
        any = true;
    };
    for (const b2Fixture* fixture : collider._fixtures) {
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        const float r = SurfaceRadius(shape);
        b2Vec2 low(b2_maxFloat, b2_maxFloat), high(-b2_maxFloat, -b2_maxFloat);
        auto grow = [&](b2Vec2 v) {
            low = b2Min(low, v - b2Vec2(r, r));
            high = b2Max(high, v + b2Vec2(r, r));
        };
        switch (shape->GetType()) {
        case b2Shape::e_circle: grow(b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p)); break;
        case b2Shape::e_edge: {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            grow(b2Mul(xf, edge->m_vertex1));
            grow(b2Mul(xf, edge->m_vertex2));
            break;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i) grow(b2Mul(xf, polygon->m_vertices[i]));
            break;
        }
        default: break;
        }
        include(low, high);
    }
    return bounds;
}

bool World2D::ColliderContains(const Collider2D& collider, Vector2 point) const {
    if (!Finite(point)) return false;
    for (const b2Fixture* fixture : collider._fixtures)
        if (fixture->TestPoint(ToB2(point))) return true;
    return false;
}

Vector2 World2D::ClosestPoint(const Collider2D& collider, Vector2 position) const {
    if (!InRange(position) || collider._fixtures.empty() || ColliderContains(collider, position)) return position;
    const b2Vec2 point = ToB2(position);
    float best = b2_maxFloat;
    Vector2 closest = position;
    for (const b2Fixture* fixture : collider._fixtures) {
        b2DistanceInput input;
        input.proxyA.Set(&point, 1, 0.0f);
        CoreProxy(fixture->GetShape(), input.proxyB);
        input.transformA.SetIdentity();
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        const float r = SurfaceRadius(fixture->GetShape());
        if (output.distance - r < best) {
            best = output.distance - r;
            const b2Vec2 out = output.distance > b2_epsilon ? (1.0f / output.distance) * (output.pointA - output.pointB)
                                                            : b2Vec2(0.0f, 0.0f);
            closest = FromB2(output.pointB + r * out);
        }
    }
    return closest;
}

ColliderDistance2D World2D::Distance(const Collider2D& a, const Collider2D& b) {
    ColliderDistance2D result;
    for (const b2Fixture* fa : a._fixtures)
        for (const b2Fixture* fb : b._fixtures) {
            b2DistanceInput input;
            CoreProxy(fa->GetShape(), input.proxyA);
            CoreProxy(fb->GetShape(), input.proxyB);
            input.transformA = fa->GetBody()->GetTransform();
            input.transformB = fb->GetBody()->GetTransform();
            input.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            const float ra = SurfaceRadius(fa->GetShape()), rb = SurfaceRadius(fb->GetShape());
            const float gap = output.distance - ra - rb;
            if (result.isValid && gap >= result.distance) continue;
            const b2Vec2 n = output.distance > b2_epsilon ? (1.0f / output.distance) * (output.pointB - output.pointA)
                                                          : b2Vec2(0.0f, 0.0f);
            result.isValid = true;
            result.distance = gap;
            result.normal = FromB2(n);
            result.pointA = FromB2(output.pointA + ra * n);
            result.pointB = FromB2(output.pointB - rb * n);
        }
    return result;
}

} // namespace Engine::internal
