#include "engine/physics/internal/world_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime_state.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/box2d_bridge.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>

namespace Engine::internal {

// The only caller of the contact hooks, which are protected in Component.
struct ContactDispatch {
    using Phase = World2D::Phase;
    static bool CanReceive(const Component& c) { return c._created && !c._destroying; }
    static void Trigger(Component& c, Phase phase, Collider2D* other) {
        switch (phase) {
        case Phase::Enter: c.OnTriggerEnter2D(other); break;
        case Phase::Stay: c.OnTriggerStay2D(other); break;
        case Phase::Exit: c.OnTriggerExit2D(other); break;
        }
    }
    static void Collision(Component& c, Phase phase, const Collision2D& collision) {
        switch (phase) {
        case Phase::Enter: c.OnCollisionEnter2D(collision); break;
        case Phase::Stay: c.OnCollisionStay2D(collision); break;
        case Phase::Exit: c.OnCollisionExit2D(collision); break;
        }
    }
};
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
    // Indexing, since a call may add components to the object (added ones wait for the next step).
    const std::size_t count = _receivers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _receivers[i].Get();
        if (!component || !ContactDispatch::CanReceive(*component)) continue;
        // A call may have destroyed either collider; later receivers see none in its place.
        if (trigger) {
            Collider2D* argument = otherWeak.Get();
            state->Invoke(component, [&] { ContactDispatch::Trigger(*component, phase, argument); });
        } else {
            collision.collider = otherWeak.Get();
            collision.rigidbody = otherBody.Get();
            collision.otherCollider = self.Get();
            state->Invoke(component, [&] { ContactDispatch::Collision(*component, phase, collision); });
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

} // namespace Engine::internal
