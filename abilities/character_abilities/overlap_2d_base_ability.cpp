/*
 * Finds what overlaps an ability's owner, either through its rigidbody or through one of its
 * colliders. Both base classes go through OverlapOwner, which looks up the body or collider on
 * first need, stores it in the caller's weak link and fills the caller's collider list.
 * Overlap2DBaseAbility then narrows the colliders down to distinct actors that pass its filters,
 * while Layer2DBaseAbility only asks whether the list is non-empty.
 */
#include "abilities/character_abilities/overlap_2d_base_ability.h"

#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "actors/drag/hoistel.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>

namespace Veltra {

namespace internal {

Engine::Collider2D* FindOwnCollider(Base2DActor* owner, const std::string& name, bool includeInactive,
                                    bool anyWhenUnnamed) {
    if (!owner) return nullptr;
    std::vector<Engine::Collider2D*> colliders;
    owner->GetGameObject()->GetComponentsInChildren(colliders, includeInactive);
    for (Engine::Collider2D* collider : colliders) {
        // With an empty name and anyWhenUnnamed false nothing matches, so the result is null.
        if (name.empty() ? anyWhenUnnamed : collider->GetGameObject()->GetName() == name) return collider;
    }
    return nullptr;
}

int OverlapOwner(Base2DActor* owner, Overlap2DType type, const std::string& colliderName, bool includeInactive,
                 bool anyWhenUnnamed, const Engine::ContactFilter2D& filter, Engine::Weak<Engine::Collider2D>& collider,
                 Engine::Weak<Engine::Rigidbody2D>& body, std::vector<Engine::Collider2D*>& results) {
    // Clearing first means a failed lookup leaves an empty list and not the overlaps of the
    // previous call.
    results.clear();
    const std::string ownerName = owner ? owner->GetGameObject()->GetName() : std::string("none");
    if (type == Overlap2DType::Collider) {
        // The link is filled only while it is empty, so changing colliderName after a successful
        // lookup has no effect until that collider is gone.
        if (!collider) collider = FindOwnCollider(owner, colliderName, includeInactive, anyWhenUnnamed);
        if (!collider) {
            Engine::Debug::LogError("[Overlap2DBaseAbility] failed to find named Collider2D " + colliderName + " on " +
                                    ownerName);
            return 0;
        }
        collider->OverlapCollider(filter, results);
    } else {
        if (!body && owner) body = owner->GetComponent<Engine::Rigidbody2D>();
        if (!body) {
            Engine::Debug::LogError("[Overlap2DBaseAbility] failed to find Rigidbody2D on " + ownerName);
            return 0;
        }
        body->OverlapCollider(filter, results);
    }
    // Overlaps beyond the capacity are dropped: 130 results become the first 100, and 100 is
    // returned.
    if (results.size() > kOverlapCapacity) results.resize(kOverlapCapacity);
    return static_cast<int>(results.size());
}

} // namespace internal

// Overlapping actors

Engine::Rigidbody2D* Overlap2DBaseAbility::GetOverlapRigidbody() {
    if (!_overlapRigidbody && Owner()) _overlapRigidbody = Owner()->GetComponent<Engine::Rigidbody2D>();
    return _overlapRigidbody.Get();
}

Engine::Collider2D* Overlap2DBaseAbility::GetOverlapCollider() {
    // The two flags must match those GetOverlappedActors passes, because both fill the same link
    // and the first lookup decides which collider is kept. Here inactive children are left out and
    // an empty name takes the first collider.
    if (!_overlapCollider) _overlapCollider = internal::FindOwnCollider(Owner(), colliderName, false, true);
    return _overlapCollider.Get();
}

bool Overlap2DBaseAbility::OwnStateAllows(const Base2DActor* owner) const {
    const std::string filter = _ownStateFilter.Value();
    if (filter.empty() || !owner) return true;
    const ActorStateMachine* machine = owner->StateMachine();
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    // An actor without a state machine passes any filter, but one whose machine has no current
    // state fails a non-empty filter.
    return !machine || (current && current->ID() == filter);
}

const std::vector<Engine::Weak<Base2DActor>>& Overlap2DBaseAbility::GetOverlappedActors() {
    // The contact filter is built on the first call only, so later changes to overlapTriggers are
    // not picked up.
    if (!_contactFilter) {
        _contactFilter = Engine::ContactFilter2D{};
        _contactFilter->useTriggers = overlapTriggers;
        _overlappedColliders.reserve(internal::kOverlapCapacity);
        _overlappedActors.reserve(internal::kOverlapCapacity);
    }
    internal::OverlapOwner(Owner(), overlapType, colliderName, false, true, *_contactFilter, _overlapCollider,
                           _overlapRigidbody, _overlappedColliders);
    // The list is refilled in place, so a reference from an earlier call now shows the new result.
    // A caller that runs other code while walking it should take a copy.
    _overlappedActors.clear();
    for (Engine::Collider2D* collider : _overlappedColliders) {
        if (!collider) continue;
        if (!targetColliderName.empty() && collider->GetGameObject()->GetName() != targetColliderName) continue;
        Engine::Rigidbody2D* body = collider->AttachedRigidbody();
        if (!body) continue;
        // The actor is looked up on the object holding the rigidbody, so colliders on child
        // objects lead to the same actor.
        Base2DActor* actor = _overlappedActorCache.GetComponent(body->GetGameObject());
        if (!actor) continue;
        if (const Tags::TagQuery* filter = actorTagFilter.Get(); filter && !filter->Match(actor->GetTagContainer()))
            continue;
        if (overlapOnlyGrabbed) {
            const Base2DActor::Hoistel* draggable = actor->Draggable();
            if (!draggable || !draggable->Grabbed()) continue;
        }
        // An actor with three touching colliders arrives three times and is added once. The linear
        // search stays short because the capacity limits the list.
        if (std::find(_overlappedActors.begin(), _overlappedActors.end(), actor) == _overlappedActors.end())
            _overlappedActors.emplace_back(actor);
    }
    return _overlappedActors;
}

// Overlapping layers

Engine::Rigidbody2D* Layer2DBaseAbility::GetOverlapRigidbody() {
    if (!_overlapRigidbody && Owner()) _overlapRigidbody = Owner()->GetComponent<Engine::Rigidbody2D>();
    return _overlapRigidbody.Get();
}

Engine::Collider2D* Layer2DBaseAbility::GetOverlapCollider() {
    // Unlike the actor version, this also searches inactive children and finds nothing when
    // colliderName is empty, so overlapType Collider needs a name here.
    if (!_overlapCollider) _overlapCollider = internal::FindOwnCollider(Owner(), colliderName, true, false);
    return _overlapCollider.Get();
}

bool Layer2DBaseAbility::GetOverlappedLayer() {
    // Built anew on each call, so changes to the layers or to overlapTriggers apply at once.
    Engine::ContactFilter2D filter;
    filter.useTriggers = overlapTriggers;
    filter.SetLayerMask(overlapLayers);
    return internal::OverlapOwner(Owner(), overlapType, colliderName, true, false, filter, _overlapCollider,
                                  _overlapRigidbody, _overlappedColliders) > 0;
}

} // namespace Veltra
