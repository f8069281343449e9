#pragma once

// Keeps a fixed set of spawn locations stocked (apples under a tree): a random time after a
// location's item was taken (destroyed, or carried more than 0.1 units away), a new one is put
// there. The save's chunk "spawnItemInTime:" + the object's name keeps, under "spawn<i>", the
// id of the item last put on location i.
//
//     spawner->itemToSpawn = appleTemplate;
//     spawner->spawnLocations = {{-40, -3}, {-39, -3}};
//     spawner->InitialSpawn();   // what the play area calls once it has restored itself
//
// Waits are seconds of the Player time channel: they stand still while the game is paused.

#include "engine/core/component.h"
#include "engine/math/vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class AreaCollection;
class Base2DActor;
class StorageChunk;

class SpawnItemInTime : public Engine::Component {
public:
    struct spawnedItemTracker {
        Engine::Weak<Engine::GameObject> spawnedItem;
        float remainingTimeUntilSpawn = 0; // seconds
        int spawnedAtIndex = 0;
    };

    static constexpr std::string_view SPAWNED_ITEM_KEY = "spawn{0}";

    // Set in the editor.
    Engine::Weak<Engine::ObjectTemplate> itemToSpawn;
    Engine::Weak<Engine::Transform> ParentObjectTransform;
    std::vector<Engine::Vector2> spawnLocations; // world points
    float minSpawnTime = 0, maxSpawnTime = 0;    // seconds
    Engine::Weak<AreaCollection> _areas;
    bool isDistanceBased = true;
    bool shouldStartSpawned = false;
    // The scene's own items for the first visit, by location index.
    std::vector<Engine::Weak<Engine::GameObject>> initialItemsToTrack;

    std::shared_ptr<StorageChunk> _storageChunk;
    std::vector<spawnedItemTracker> spawnedItemList;

    // Called once by the play area after it has restored itself: restores or spawns the items
    // of the locations and starts their waits. Needs the active save slot.
    virtual void InitialSpawn();
    float getNewRespawnTime() const;
    virtual Base2DActor* GetActorInSceneById(const std::string& id);

    static std::string SpawnedItemKey(int index);

protected:
    void OnUpdate() override;

private:
    void createAndTrackItem(int index);
    bool IsEmpty(const spawnedItemTracker& slot) const;
};

} // namespace Veltra
