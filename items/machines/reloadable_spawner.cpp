/*
 * Counts matching objects dropped on the spawner, destroys each one and restores the full spawn
 * count once enough have arrived.
 */
#include "items/machines/reloadable_spawner.h"

#include "abilities/effects/effect.h"
#include "actors/actor.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/scripting/custom_event.h"
#include "items/machines/spawner_helpers.h"

namespace Veltra {

void ReloadableSpawner::NotifyObjectPlaced(Engine::Object* source, Engine::Object* target) {
    Actor* actor = internal::PlacedOnto(source, target, this);
    if (!actor) return;
    // A mismatch leaves before the count and the destruction, so the object stays untouched.
    if (const Tags::TagQuery* query = _reloadingObjectQuery.Get(); query && !query->Match(actor->GetTagContainer())) return;
    ++_currentReloadingObjectCount;
    if (!_consumedEffectKey.empty()) Effect::TriggerEffects(GetGameObject(), _consumedEffectKey, this);
    Engine::Object::Destroy(actor->GetGameObject());
    // With 3 required, the first two drops return here with counts 1 and 2; the third resets the
    // counter to 0 and refills.
    if (_currentReloadingObjectCount < _reloadingObjectRequiredCount) return;
    _currentReloadingObjectCount = 0;
    _currentSpawnCount = FullCount();
    if (!_graphReloadableResetEventName.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), _graphReloadableResetEventName, static_cast<Engine::Object*>(actor));
}

} // namespace Veltra
