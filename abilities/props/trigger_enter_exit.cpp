/*
 * Keeps a list of the qualifying colliders inside the trigger, adding each only once, and raises
 * events from its changes. Each addition raises the entered event, while the exited event waits
 * until an exit or the per-frame purge empties the list. Enters and exits are ignored while the
 * component is not working.
 */
#include "abilities/props/trigger_enter_exit.h"

#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

#include <algorithm>

namespace Veltra::Abilities {

namespace {

auto FindIn(std::vector<Engine::Weak<Engine::Collider2D>>& set, const Engine::Collider2D* collider) {
    return std::find_if(set.begin(), set.end(), [collider](const auto& entry) { return entry.Get() == collider; });
}

} // namespace

void TriggerEnterExit::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !IsWorking() || !IsValidCollider(other)) return;
    if (FindIn(collidersInTrigger, other) != collidersInTrigger.end()) return;
    collidersInTrigger.emplace_back(other);
    onValidTriggerEntered.Invoke();
}

void TriggerEnterExit::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!other || !IsWorking()) return;
    auto found = FindIn(collidersInTrigger, other);
    if (found == collidersInTrigger.end()) return;
    collidersInTrigger.erase(found);
    if (collidersInTrigger.empty()) onValidTriggerExited.Invoke();
}

void TriggerEnterExit::OnUpdate() {
    // Without this return the exited event would be raised on every frame that finds the list
    // empty.
    if (collidersInTrigger.empty()) return;
    std::erase_if(collidersInTrigger, [this](const auto& collider) { return HashItemIsNull(collider); });
    if (collidersInTrigger.empty()) onValidTriggerExited.Invoke();
}

bool TriggerEnterExit::HashItemIsNull(const Engine::Weak<Engine::Collider2D>& collider) {
    return !collider || !collider->GetGameObject();
}

bool TriggerEnterExit::IsValidCollider(Engine::Collider2D* collider) {
    Engine::GameObject* object = collider->GetGameObject();
    // The actor may sit on the collider's own object or above it. The tag query then runs on that
    // actor, so a collider without one never qualifies.
    Base2DActor* actor = object->GetComponent<Base2DActor>();
    if (!actor) actor = object->GetComponentInParent<Base2DActor>();
    return actor && actor->FindDeepestChildMatchingQuery(triggerObjectTag.Get());
}

} // namespace Veltra::Abilities
