/*
 * Gives each spawn location a tracker with its current item and a wait that runs down only while
 * the location counts as empty. InitialSpawn must run first: it sizes the tracker list, opens the
 * save chunk and fills each location from the saved id, the scene's own items or a new spawn.
 * After that OnUpdate runs the waits, and createAndTrackItem puts down the new item, registers it
 * with the area and saves its id, which the next InitialSpawn looks up.
 */
#include "abilities/spawners/spawn_item_in_time.h"

#include "abilities/spawners/item_spawning.h"
#include "actors/base_2d_actor.h"
#include "core/id/unique_id.h"
#include "core/time/time_utils.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_container.h"

namespace Veltra {

// Index 2 gives "spawn2". The keys are stored in saves, so changing the format or reordering the
// locations detaches saved items from their places.
std::string SpawnItemInTime::SpawnedItemKey(int index) { return "spawn" + std::to_string(index); }

void SpawnItemInTime::InitialSpawn() {
    SaveManager* saveManager = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    // Returning here leaves the tracker list as it was; while that is empty, OnUpdate does
    // nothing.
    if (!storage) {
        Engine::Debug::LogError("[SpawnItemInTime] no active save slot for " + GetGameObject()->GetName());
        return;
    }
    spawnedItemList.assign(spawnLocations.size(), {});
    // Opened before the loop because createAndTrackItem writes the new item's id into it. The
    // object's name is part of the key, so a renamed spawner starts with a different chunk.
    _storageChunk = storage->GetChunk("spawnItemInTime:" + GetGameObject()->GetName());
    for (int i = 0; i < static_cast<int>(spawnLocations.size()); ++i) {
        spawnedItemTracker& tracker = spawnedItemList[static_cast<std::size_t>(i)];
        tracker.spawnedAtIndex = i;
        const std::string saved = _storageChunk->GetString(SpawnedItemKey(i));
        // A saved id means the location was stocked before, so shouldStartSpawned no longer
        // matters. If the area does not find the actor, the item stays null and the location waits
        // a fresh random time.
        if (!saved.empty()) {
            Base2DActor* actor = GetActorInSceneById(saved);
            tracker.spawnedItem = actor ? actor->GetGameObject() : nullptr;
            tracker.remainingTimeUntilSpawn = getNewRespawnTime();
        } else if (shouldStartSpawned) {
            if (i < static_cast<int>(initialItemsToTrack.size())) {
                tracker.spawnedItem = initialItemsToTrack[static_cast<std::size_t>(i)];
                // Drawn while the location is still occupied; it starts to run down once the item
                // is gone.
                tracker.remainingTimeUntilSpawn = getNewRespawnTime();
            } else {
                createAndTrackItem(i);
            }
        } else {
            tracker.remainingTimeUntilSpawn = getNewRespawnTime();
        }
    }
}

float SpawnItemInTime::getNewRespawnTime() const { return Engine::Random::Range(minSpawnTime, maxSpawnTime); }

Base2DActor* SpawnItemInTime::GetActorInSceneById(const std::string& id) {
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    return area ? area->FindActor(id) : nullptr;
}

void SpawnItemInTime::OnUpdate() {
    if (spawnedItemList.empty()) return;
    const float deltaTime = TimeUtils::GetDeltaTime(TimeScaleType::Player);
    for (std::size_t i = 0; i < spawnedItemList.size(); ++i) {
        spawnedItemTracker& tracker = spawnedItemList[i];
        // An item put back within reach stops the countdown where it stands, and it goes on from
        // there when the item leaves again.
        if (!IsEmpty(tracker)) continue;
        tracker.remainingTimeUntilSpawn -= deltaTime;
        if (tracker.remainingTimeUntilSpawn <= 0) createAndTrackItem(static_cast<int>(i));
    }
}

bool SpawnItemInTime::IsEmpty(const spawnedItemTracker& tracker) const {
    Engine::GameObject* item = tracker.spawnedItem.Get();
    if (!item) return true;
    // Without the distance check only the item's destruction frees the location.
    if (!isDistanceBased) return false;
    const Engine::Vector3 at = item->GetTransform()->Position();
    const Engine::Vector2 location = spawnLocations[static_cast<std::size_t>(tracker.spawnedAtIndex)];
    const float dx = at.x - location.x, dy = at.y - location.y;
    // Compares squares to save the root; depth is ignored. An offset of 0.06 and 0.07 gives 0.0085
    // and still counts as there, 0.06 and 0.09 gives 0.0117 and counts as taken.
    return dx * dx + dy * dy > 0.01f;
}

void SpawnItemInTime::createAndTrackItem(int index) {
    Engine::GameObject* made = internal::SpawnItem(itemToSpawn.Get(), spawnLocations[static_cast<std::size_t>(index)],
                                                   ParentObjectTransform.Get());
    spawnedItemTracker& tracker = spawnedItemList[static_cast<std::size_t>(index)];
    // Replaced even when nothing was made: the location then waits a full new time instead of
    // trying again every frame. An item that was carried away is no longer tracked from here on.
    tracker = {made, getNewRespawnTime(), index};
    if (!made) return;
    ID::UniqueID* uniqueId = made->GetComponent<ID::UniqueID>();
    if (!uniqueId) uniqueId = made->AddComponent<ID::UniqueID>();
    // A plain id and a place in the area: the area saves the item as one of its own and makes it
    // again on the next visit, where its saved id finds it. With a scene id the area would look
    // for it among its scene's objects, and an item the child had carried off would be lost.
    uniqueId->Randomize();
    if (auto* actor = made->GetComponent<Base2DActor>()) {
        AreaCollection* areas = _areas.Get();
        // Added only if the area does not already find this very actor under its id, which avoids
        // registering it twice.
        if (Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr; area && area->FindActor(actor->ID(), true) != actor)
            area->AddActor(actor);
    }
    // Overwrites the id of the item that stood here before, so each location remembers its latest
    // item alone.
    if (_storageChunk) _storageChunk->SetString(SpawnedItemKey(index), uniqueId->ID());
}

} // namespace Veltra
