/*
 * Counts the living actors of one kind and spawns more until the minimum is met. Initialize
 * collects those already in the area and makes the first check; later checks run from OnUpdate
 * unless shouldOnlyCheckOnLoad is set. The list holds weak references, so a destroyed actor drops
 * out of the count by itself at the next check.
 */
#include "abilities/spawners/spawn_item_based_on_amount.h"

#include "abilities/spawners/item_spawning.h"
#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"

#include <algorithm>

namespace Veltra {

void SpawnItemBasedOnAmount::Initialize() {
    // A second call would add the same actors again and inflate the count.
    if (initialized) return;
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    if (area) {
        const std::vector<Engine::Weak<Base2DActor>> actors = area->Actors();
        for (const auto& actor : actors) {
            const ActorTemplate* kind = actor ? actor->Template() : nullptr;
            const Tags::TagContainer* tags = kind ? kind->tags.Get() : nullptr;
            if (tags && tagToTrack && tags->HasTag(tagToTrack.Get(), Tags::TagComparisonOperation::Match))
                actorsToTrack.emplace_back(actor.Get());
        }
    }
    // Set even when no active area was found; the count then starts from nothing and the items are
    // still spawned.
    initialized = true;
    CheckAndMakeItems();
}

void SpawnItemBasedOnAmount::OnUpdate() {
    if (initialized && !shouldOnlyCheckOnLoad) CheckAndMakeItems();
}

void SpawnItemBasedOnAmount::CheckAndMakeItems() {
    std::erase_if(actorsToTrack, [](const Engine::Weak<Actor>& actor) { return !actor; });
    // Without locations or a template nothing could ever be made.
    if (spawnLocations.empty() || !itemToSpawn) return;
    // With a minimum of 3 and one actor left, two items are made in this one call.
    while (static_cast<std::int32_t>(actorsToTrack.size()) < minAmountOfItems) {
        // The index is a public field and the number of locations may have changed, so it is
        // brought back into range before use.
        if (spawnLocationIndex < 0 || spawnLocationIndex >= static_cast<std::int32_t>(spawnLocations.size()))
            spawnLocationIndex = 0;
        Engine::GameObject* made = internal::SpawnItem(
            itemToSpawn.Get(), spawnLocations[static_cast<std::size_t>(spawnLocationIndex)], ParentObjectTransform.Get());
        // Advances after failed attempts too. With three locations the index runs 0, 1, 2 and back
        // to 0.
        spawnLocationIndex = (spawnLocationIndex + 1) % static_cast<std::int32_t>(spawnLocations.size());
        auto* actor = made ? made->GetComponent<Base2DActor>() : nullptr;
        // An object without the actor component could not be counted, so the loop would never
        // reach its minimum. It is destroyed and the loop left; a later check may try again.
        if (!actor) {
            if (made) Engine::Object::Destroy(made);
            return;
        }
        if (shouldSetDefault && overrideState && actor->StateMachine()) actor->StateMachine()->ChangeState(overrideState.Get());
        actorsToTrack.emplace_back(actor);
        // A plain id: the area saves the item as one of its run-time actors.
        if (ID::UniqueID* uniqueId = actor->UniqueID()) uniqueId->Randomize();
        actor->TryStartFall(false);
    }
}

} // namespace Veltra
