#pragma once

// Engine-internal: one Box2D world with its bodies, colliders, contacts and queries (membership
// and stepping in world_2d.cpp, the others in world_2d_contacts.cpp and world_2d_queries.cpp).

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/internal/contact_pairs_2d.h"
#include "engine/physics/physics_2d_types.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2DistanceProxy;
struct b2Transform;

namespace Engine {
class Collider2D;
class Component;
class Rigidbody2D;
class Transform;
} // namespace Engine

namespace Engine::internal {

class PhysicsSystem;
class ContactListener2D;
class ContactFilter2DHook;

class World2D {
public:
    // Of a contact, as its calls name it.
    enum class Phase { Enter, Stay, Exit };

    World2D(PhysicsSystem& system, int sceneHandle);
    ~World2D();
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;

    int SceneHandle() const { return _sceneHandle; }
    bool IsEmpty() const { return _bodies.empty() && _colliders.empty(); }
    PhysicsSystem& System() { return _system; }
    // Query filter from a layer mask that hits triggers as Physics2D's setting says.
    ContactFilter2D MaskFilter(int layerMask) const;

    // Membership, from the components' enable and disable hooks.
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // The shape or its settings changed.
    void RebuildCollider(Collider2D& collider);
    void UpdateColliderSettings(Collider2D& collider);
    void UpdateBodySettings(Rigidbody2D& body);
    void RefilterAll();
    // Takes out the bodies and colliders whose objects moved to another scene.
    void Evict(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders);

    // Takes over changed transforms: bodies teleport, colliders follow their objects.
    void SyncTransforms();
    // One step of dt seconds with its contact calls; false when refused.
    bool Simulate(float dt);
    // Contact calls that are due without a step (colliders disabled or destroyed since).
    void DispatchContacts();

    // Called from Box2D's listener and from the world's own trigger pass.
    void ContactChanged(Collider2D* a, Collider2D* b, int delta);

    bool IsTouching(const Collider2D& collider, const Collider2D* other, const ContactFilter2D* filter) const;
    bool LayersMeet(const Collider2D* a, const Collider2D* b) const;
    // Whether the filter keeps the collider (triggers, layers, depth; normals are the caller's).
    bool Accepts(const ContactFilter2D& filter, const Collider2D* collider) const;

    // Queries. Results are cleared first; hits come by distance, overlaps in creation order.
    int Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                std::vector<RaycastHit2D>& results, const Collider2D* ignore = nullptr);
    RaycastHit2D RaycastFirst(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter);
    // RaycastFirst over the layers of the mask, answered again without a query while neither the
    // ray nor anything it could meet changed (many drag components ask for one pointer a frame).
    RaycastHit2D RaycastFirstInLayers(Vector2 origin, Vector2 direction, float distance, int layerMask);
    // Something a query could meet moved or changed outside the world's own calls.
    void BodyMoved() { ++_version; }
    // A move toward a target was asked for: the next step's preparation looks at the bodies.
    void MoveAsked() { _prepareAll = true; }
    // The body may move in the next step though Box2D had it asleep: it is looked at after it.
    void Watch(Rigidbody2D& body);
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, const ContactFilter2D& filter,
                   std::vector<RaycastHit2D>& results);
    int BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                const ContactFilter2D& filter, std::vector<RaycastHit2D>& results);
    int BodyCast(const Rigidbody2D& body, Vector2 direction, float distance, const ContactFilter2D& filter,
                 std::vector<RaycastHit2D>& results);
    RaycastHit2D GetRayIntersection(const Ray& ray, float distance, const ContactFilter2D& filter);
    int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                   std::vector<Collider2D*>& results);
    int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    int OverlapBody(const Rigidbody2D& body, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    // First of an overlap query, or none.
    Collider2D* FirstOf(const std::vector<Collider2D*>& results) const {
        return results.empty() ? nullptr : results[0];
    }
    std::vector<Collider2D*>& ScratchColliders() { return _scratchColliders; }
    std::vector<RaycastHit2D>& ScratchHits() { return _scratchHits; }

    Engine::Bounds ColliderBounds(const Collider2D& collider) const;
    bool ColliderContains(const Collider2D& collider, Vector2 point) const;
    Vector2 ClosestPoint(const Collider2D& collider, Vector2 position) const;
    static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);

private:
    struct ManualPair {
        std::int64_t idA = 0, idB = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        friend bool operator<(const ManualPair& x, const ManualPair& y) {
            return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
        }
        friend bool operator==(const ManualPair& x, const ManualPair& y) { return x.idA == y.idA && x.idB == y.idB; }
    };
    void FindPairsNextStep();
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void ReattachUnder(Rigidbody2D& body);
    void PrepareBodies(float dt);
    void FinishBodies(float dt);
    void WriteBack(Rigidbody2D& body);
    // `still`: nothing the pass looks at changed since the last one, which then stands.
    void UpdateKinematicTriggers(bool still);
    // Keeps the collider in _triggers while it is a trigger.
    void TrackTrigger(Collider2D& collider);
    void EndManualPairsOf(const Collider2D& collider);
    // A component added anywhere or a collider changing its body may give quiet pairs a listener.
    void WakeQuietIfListenersMayHaveChanged();
    bool DeafKnown(const ContactPair2D& pair) const;
    void RefreshDeafness(ContactPair2D& pair);
    // The collider's contact hooks that no component overrides, worked out again only once a
    // component was added or a collider changed its body.
    std::uint8_t DeafnessOf(Collider2D* collider);
    void Send(Phase phase, ContactPair2D& pair);
    void SendTo(const Weak<Collider2D>& self, const Weak<Collider2D>& other, Phase phase, bool trigger);
    void FillCollision(Collision2D& collision, Collider2D* receiver, Collider2D* other, bool withContacts) const;
    int CastProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& start, Vector2 direction,
                  float distance, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                  const Rigidbody2D* ignoreBody, bool append);
    int OverlapProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& transform,
                     const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    void OverlapShape(const b2Shape& shape, int child, const b2Transform& transform, const Collider2D& self,
                      const ContactFilter2D& filter, std::vector<Collider2D*>& results);

    PhysicsSystem& _system;
    int _sceneHandle;
    std::unique_ptr<ContactListener2D> _listener;
    std::unique_ptr<ContactFilter2DHook> _filterHook;
    std::unique_ptr<b2World> _world;
    b2Body* _ground = nullptr;
    std::vector<Rigidbody2D*> _bodies;    // by instance id
    std::vector<Collider2D*> _colliders;  // by instance id
    std::vector<Collider2D*> _triggers;   // the trigger colliders among them, by instance id
    ContactPairs2D _pairs;
    std::vector<ManualPair> _manualPairs; // kinematic and static trigger overlaps, sorted
    std::vector<ManualPair> _manualNext;
    std::vector<Transform*> _changed;
    // The bodies that may have moved in the next step: those awake after the last one and those
    // woken or moved since; the step adds the ones it woke through their contacts.
    std::vector<Rigidbody2D*> _watched;
    std::vector<Rigidbody2D*> _watchedNext;
    std::vector<Collider2D*> _scratchColliders;
    std::vector<Collider2D*> _scratchReattach;
    std::vector<RaycastHit2D> _scratchHits;
    std::uint32_t _attachments = 0; // counts colliders joining or leaving bodies
    // Counts changes of what queries see: bodies, fixtures, settings, steps.
    std::uint64_t _version = 0;
    struct RayMemo {
        Vector2 origin, direction;
        float distance = 0;
        int layerMask = 0;
        bool useTriggers = false;
        std::uint64_t version = 0, layerChanges = 0;
        RaycastHit2D hit;
        bool valid = false;
    };
    RayMemo _rayMemo;
    std::uint64_t _layerChangesSeen = ~std::uint64_t{0}; // by SyncTransforms
    std::uint64_t _transformChangesSeen = ~std::uint64_t{0}; // by SyncTransforms
    int _kinematicBodies = 0;
    // What the last kinematic trigger pass saw: the world as of just after it, the layer matrix,
    // and whether a kinematic body had any speed (it then moves in every step).
    std::uint64_t _triggerPassVersion = ~std::uint64_t{0};
    std::uint64_t _triggerPassLayerMatrix = 0;
    bool _triggerPassKinematicMoving = true;
    // Set when a body was moved toward a target (MovePosition, MoveRotation) in this step.
    bool _movedThisStep = false;
    // Whether the next step's preparation walks the bodies: a move was asked for, a body joined
    // or changed its settings, or some body is frozen in place.
    bool _prepareAll = true;
    // As of the last dispatch, for the pairs set aside as quiet.
    std::uint64_t _quietAsOfComponents = ContactPair2D::kNotYet;
    std::uint32_t _quietAsOfAttachment = 0;
    bool _stepping = false;
    bool _dispatching = false;
};

} // namespace Engine::internal
