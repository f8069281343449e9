/*
 * Tracks the actors whose collider is inside the trigger, each with a subscription to its
 * start-of-fall callback. An enter call adds an entry; an exit call or a vanished collider drops
 * it, ending the subscription first. When one tracked actor starts to fall, all subscriptions end
 * and every entry still alive is reported, not just the one that fell.
 */
#include "abilities/props/valid_item_placed_on.h"

#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

#include <algorithm>

namespace Veltra::Abilities {

void ValidItemPlacedOn::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other) return;
    auto* actor = other->GetGameObject()->GetComponent<Base2DActor>();
    if (!actor || !actor->FindDeepestChildMatchingQuery(triggerObjectTag.Get())) return;
    // Without this check a repeated enter would subscribe twice, and an exit would drop just one
    // of the two entries.
    const bool tracked = std::any_of(collidersInTrigger.begin(), collidersInTrigger.end(),
                                     [other](const TrackedCollider& entry) { return entry.collider.Get() == other; });
    if (tracked) return;
    // The callback is stored with the actor, which may outlive this component, so it holds a weak
    // reference.
    const Engine::Weak<ValidItemPlacedOn> self(this);
    const auto token = actor->onStartedFalling.Add([self] {
        if (self) self->OnTrackedActorStartedFalling();
    });
    collidersInTrigger.push_back({other, actor, token});
}

void ValidItemPlacedOn::OnTriggerExit2D(Engine::Collider2D* other) {
    auto found = std::find_if(collidersInTrigger.begin(), collidersInTrigger.end(),
                              [other](const TrackedCollider& entry) { return entry.collider.Get() == other; });
    if (found == collidersInTrigger.end()) return;
    StopListening(*found);
    collidersInTrigger.erase(found);
}

void ValidItemPlacedOn::OnUpdate() {
    std::erase_if(collidersInTrigger, [](TrackedCollider& entry) {
        if (entry.collider && entry.collider->GetGameObject()) return false;
        StopListening(entry);
        return true;
    });
}

void ValidItemPlacedOn::OnDestroy() {
    for (TrackedCollider& entry : collidersInTrigger) StopListening(entry);
}

void ValidItemPlacedOn::OnTrackedActorStartedFalling() {
    // The handlers may add to or drop from the list: walk a copy.
    std::vector<TrackedCollider> inside = collidersInTrigger;
    // Ended before the event is raised, so a fall caused by a handler does not come back here
    // through these subscriptions.
    for (TrackedCollider& entry : collidersInTrigger) StopListening(entry);
    for (const TrackedCollider& entry : inside) {
        Base2DActor* actor = entry.actor.Get();
        if (!entry.collider || !actor) continue;
        onProperItemPlaced.Invoke(actor);
        // Checked again because a handler may have destroyed the item itself.
        if (ShouldDestroyTriggeringActor && entry.collider) Engine::Object::Destroy(entry.collider->GetGameObject());
    }
}

void ValidItemPlacedOn::StopListening(TrackedCollider& entry) {
    if (entry.listening && entry.actor) entry.actor->onStartedFalling.Remove(entry.listening);
    entry.listening = 0;
}

} // namespace Veltra::Abilities
