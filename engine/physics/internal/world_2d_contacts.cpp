#include "engine/physics/internal/world_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime_state.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/box2d_bridge.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace Engine::internal {

namespace {
// Set in Component::_contactHooksUnused once the type's knowledge was taken over.
constexpr std::uint8_t kTypeKnown = 0x80;
constexpr std::uint8_t kAllHooks = 0x3f;
} // namespace

// The only caller of the contact hooks, which are protected in Component.
struct ContactDispatch {
    using Phase = World2D::Phase;

    // One bit per hook in Component's order: the trigger phases, then the collision ones.
    static std::uint8_t HookBit(bool trigger, Phase phase) {
        return static_cast<std::uint8_t>(1u << ((trigger ? 0 : 3) + static_cast<int>(phase)));
    }
    // The hooks the component does not override, as far as it or its type has found out.
    static std::uint8_t Unused(Component& c, const PhysicsSystem& system) {
        if ((c._contactHooksUnused & kTypeKnown) == 0)
            c._contactHooksUnused |= static_cast<std::uint8_t>(kTypeKnown | system.UnusedContactHooks(typeid(c)));
        return c._contactHooksUnused;
    }
    // Whether the component is one to call: it may override the hook and it can take calls.
    static bool MayHear(Component& c, std::uint8_t hook, const PhysicsSystem& system) {
        return (Unused(c, system) & hook) == 0 && c._created && !c._destroying;
    }
    static bool AnyMayHear(const GameObject& object, std::uint8_t hook, const PhysicsSystem& system) {
        for (const auto& component : object.Components())
            if (MayHear(*component, hook, system)) return true;
        return false;
    }
    // The hooks no component of the collider's object or of its body's overrides.
    static std::uint8_t DeafTo(const Collider2D* collider, const PhysicsSystem& system) {
        if (!collider) return kAllHooks;
        std::uint8_t heard = 0;
        const auto listen = [&](const GameObject& object) {
            for (const auto& component : object.Components())
                heard |= static_cast<std::uint8_t>(~Unused(*component, system));
        };
        const GameObject* own = collider->GetGameObject();
        listen(*own);
        const Rigidbody2D* body = collider->AttachedRigidbody();
        if (body && body->GetGameObject() != own) listen(*body->GetGameObject());
        return static_cast<std::uint8_t>(~heard & kAllHooks);
    }
    // A base hook that ran marked itself on the component; every component of its type skips it.
    static void Learn(const Component& c, std::uint8_t hook, PhysicsSystem& system) {
        if (c._contactHooksUnused & hook) system.MarkContactHooksUnused(typeid(c), hook);
    }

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

    // The newest of the object's components: those made after it are left out of a send.
    static std::int64_t Newest(const GameObject& object) {
        std::int64_t newest = 0;
        for (const auto& component : object.Components()) newest = std::max(newest, component->GetInstanceID());
        return newest;
    }
    // Calls each component of the object up to newest that may hear the hook, in order.
    // Components destroyed by a call are not called.
    template <typename Call>
    static void CallEach(const GameObject& object, std::int64_t newest, std::uint8_t hook, PhysicsSystem& system,
                         Call call) {
        const auto& components = object.Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            if (component->GetInstanceID() > newest || !MayHear(*component, hook, system)) continue;
            call(*component);
            Learn(*component, hook, system);
            // The object outlives the calls of its own components, but a call may have destroyed
            // components before this one: find it again.
            if (i < components.size() && components[i].get() == component) continue;
            const auto at = std::find_if(components.begin(), components.end(),
                                         [component](const auto& c) { return c.get() == component; });
            if (at == components.end()) return;
            i = static_cast<std::size_t>(at - components.begin());
        }
    }
};

void World2D::ContactChanged(Collider2D* a, Collider2D* b, int delta) {
    if (!a || !b || a == b) return;
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    ContactPair2D* pair = _pairs.Change(a->GetInstanceID(), b->GetInstanceID());
    if (!pair) {
        if (delta <= 0) return;
        pair = &_pairs.Add(a->GetInstanceID(), b->GetInstanceID());
    }
    const bool wasZero = pair->touching == 0;
    pair->touching = std::max(0, pair->touching + delta);
    if (wasZero && pair->touching > 0) {
        pair->a = a;
        pair->b = b;
        pair->began = true;
        pair->trigger = a->_isTrigger || b->_isTrigger;
    }
}

void World2D::DispatchContacts() {
    if (_dispatching) return;
    _dispatching = true;
    // A pair that keeps touching with nobody to hear its stay needs nothing until it changes,
    // or until a component is added or a collider changes its body: then each is asked again.
    WakeQuietIfListenersMayHaveChanged();
    // Calls may end contacts of pairs further on (those are sent in this pass) but never add pairs.
    _pairs.Walk([this](ContactPair2D& pair) {
        const bool touching = pair.touching > 0;
        const bool enter = !pair.wasTouching && pair.began;
        const bool stay = pair.wasTouching && touching;
        const bool exit = (pair.wasTouching || pair.began) && !touching;
        pair.wasTouching = touching;
        pair.began = false;
        if (enter) Send(Phase::Enter, pair);
        if (stay) Send(Phase::Stay, pair);
        if (exit) Send(Phase::Exit, pair);
        // The calls may have added listeners to quiet pairs further on.
        WakeQuietIfListenersMayHaveChanged();
        // An ended pair whose exit has gone out leaves.
        if (pair.touching == 0 && !pair.wasTouching && !pair.began) return ContactPairs2D::Fate::Leave;
        const std::uint8_t stayHook = ContactDispatch::HookBit(pair.trigger, Phase::Stay);
        const bool quiet = pair.touching > 0 && pair.wasTouching && !pair.began && DeafKnown(pair) &&
                           (pair.deafA & pair.deafB & stayHook) != 0;
        return quiet ? ContactPairs2D::Fate::StayQuiet : ContactPairs2D::Fate::Stay;
    });
    _dispatching = false;
}

void World2D::WakeQuietIfListenersMayHaveChanged() {
    const std::uint64_t added = GameObject::ComponentsAdded();
    if (added == _quietAsOfComponents && _attachments == _quietAsOfAttachment) return;
    _quietAsOfComponents = added;
    _quietAsOfAttachment = _attachments;
    _pairs.WakeQuiet([this](ContactPair2D& pair) {
        RefreshDeafness(pair);
        return (pair.deafA & pair.deafB & ContactDispatch::HookBit(pair.trigger, Phase::Stay)) == 0;
    });
}

bool World2D::DeafKnown(const ContactPair2D& pair) const {
    return pair.deafAsOfComponents == GameObject::ComponentsAdded() && pair.deafAsOfAttachment == _attachments;
}

void World2D::Send(Phase phase, ContactPair2D& pair) {
    // Most pairs have nobody listening on either side: known without looking at them again.
    if (!DeafKnown(pair)) RefreshDeafness(pair);
    const std::uint8_t hook = ContactDispatch::HookBit(pair.trigger, phase);
    bool looked = false;
    if ((pair.deafA & hook) == 0 && pair.a.Get()) looked = true, SendTo(pair.a, pair.b, phase, pair.trigger);
    if ((pair.deafB & hook) == 0 && pair.b.Get()) looked = true, SendTo(pair.b, pair.a, phase, pair.trigger);
    // The calls, or those of other pairs since, may have found hooks empty: look again next time.
    if (looked) {
        pair.deafAsOfComponents = ContactPair2D::kNotYet;
        for (Collider2D* side : {pair.a.Get(), pair.b.Get()})
            if (side) side->_deafAsOfComponents = ContactPair2D::kNotYet;
    }
}

void World2D::RefreshDeafness(ContactPair2D& pair) {
    if (DeafKnown(pair)) return;
    pair.deafA = DeafnessOf(pair.a.Get());
    pair.deafB = DeafnessOf(pair.b.Get());
    pair.deafAsOfComponents = GameObject::ComponentsAdded();
    pair.deafAsOfAttachment = _attachments;
}

std::uint8_t World2D::DeafnessOf(Collider2D* collider) {
    if (!collider) return ContactDispatch::DeafTo(nullptr, _system);
    if (collider->_deafAsOfComponents != GameObject::ComponentsAdded() || collider->_deafAsOfAttachment != _attachments) {
        collider->_deafTo = ContactDispatch::DeafTo(collider, _system);
        collider->_deafAsOfComponents = GameObject::ComponentsAdded();
        collider->_deafAsOfAttachment = _attachments;
    }
    return collider->_deafTo;
}

void World2D::SendTo(const Weak<Collider2D>& self, const Weak<Collider2D>& other, Phase phase, bool trigger) {
    Collider2D* receiver = self.Get();
    // The collider's object hears of it, and so does its body's object when that is another.
    // Most components override no contact hook: those cost a test of a bit.
    const GameObject* own = receiver->GetGameObject();
    const GameObject* bodyObject = receiver->_body ? receiver->_body->GetGameObject() : nullptr;
    if (bodyObject == own) bodyObject = nullptr;
    const std::uint8_t hook = ContactDispatch::HookBit(trigger, phase);
    const bool ownHears = ContactDispatch::AnyMayHear(*own, hook, _system);
    const bool bodyHears = bodyObject && ContactDispatch::AnyMayHear(*bodyObject, hook, _system);
    if (!ownHears && !bodyHears) return;
    RuntimeState* state = TryState();
    if (!state) return;

    Collision2D collision;
    bool filled = false;
    const auto call = [&](Component& component) {
        // A call may have destroyed either collider; later receivers see none in its place.
        if (trigger) {
            Collider2D* argument = other.Get();
            state->Invoke(&component, [&] { ContactDispatch::Trigger(component, phase, argument); });
            return;
        }
        // Built for the first call, before any call could have destroyed the receiver.
        if (!filled) FillCollision(collision, receiver, other.Get(), phase != Phase::Exit);
        filled = true;
        collision.otherCollider = self.Get();
        collision.collider = other.Get();
        collision.otherRigidbody = collision.otherCollider ? collision.otherCollider->_body : nullptr;
        collision.rigidbody = collision.collider ? collision.collider->_body : nullptr;
        state->Invoke(&component, [&] { ContactDispatch::Collision(component, phase, collision); });
    };
    // Components that calls add wait for the next step.
    const std::int64_t ownNewest = ContactDispatch::Newest(*own);
    const std::int64_t bodyNewest = bodyHears ? ContactDispatch::Newest(*bodyObject) : 0;
    if (ownHears) ContactDispatch::CallEach(*own, ownNewest, hook, _system, call);
    if (bodyHears) ContactDispatch::CallEach(*bodyObject, bodyNewest, hook, _system, call);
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
    // Walk the contacts of whichever side has a body of its own (the static body has them all),
    // looking only at those with the other side's body.
    const b2Body* walk = own ? own : theirs;
    if (!walk) return;
    const b2Body* across = own && theirs ? theirs : _ground;
    for (const b2ContactEdge* edge = walk->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (edge->other != across || !contact->IsTouching()) continue;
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
    return _pairs.AnyOf([&](const ContactPair2D& pair) {
        if (pair.touching == 0 || (pair.idA != id && pair.idB != id)) return false;
        const Collider2D* candidate = pair.idA == id ? pair.b.Get() : pair.a.Get();
        if (!candidate) return false;
        if (other && candidate != other) return false;
        if (filter) {
            if (!Accepts(*filter, candidate)) return false;
            if (filter->useNormalAngle) {
                Collision2D contact;
                FillCollision(contact, const_cast<Collider2D*>(&collider), const_cast<Collider2D*>(candidate), true);
                if (contact.contactCount == 0 || filter->IsFilteringNormalAngle(contact.contacts[0].normal))
                    return false;
            }
        }
        return true;
    });
}

} // namespace Engine::internal
