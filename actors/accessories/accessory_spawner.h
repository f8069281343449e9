#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Veltra {

class Accessory;
class AccessoryCollection;
class AccessoryHolder;
class AddressableActorFactory;
class Area;

// Puts every unlocked accessory of the character area on a stand of its own, the stands in
// rows. The character area's game mode runs the three steps in order, each to its end.
class AccessorySpawner : public Engine::Component {
public:
    static constexpr const char* HolderIdPrefix = "SpawnedAccessoryHolders.";

    // Whose registry is searched for accessories and stands made on an earlier visit.
    Engine::Weak<Area> activeArea;
    Engine::Weak<AccessoryCollection> accessories;
    Engine::Weak<AddressableActorFactory> actorFactory;
    // Factory key of the stands.
    std::string accessoryHolderTemplatePath;
    // Parent of the stands made, and the origin of the rows.
    Engine::Weak<Engine::Transform> accessoryHolderRoot;
    // World units: the width of a row and the rise from one row to the next.
    float rowWidth = 9.5f;
    float newRowVerticalOffset = 4.5f;
    int maximumRows = 2;

    std::vector<Engine::Weak<Accessory>> SpawnedAccessories;
    std::vector<Engine::Weak<AccessoryHolder>> SpawnedAccessoryHolders;

    // Finds or creates the actor of each unlocked accessory.
    Engine::Routine SpawnUnlockedAccessories();
    // Finds or creates a stand for each of them, and hangs each one not worn on its stand.
    Engine::Routine SpawnAccessoryHoldersAndHoldAccessories();
    // Lays the stands out in rows and hangs their accessories on them again.
    void PositionHoldersIntoRows();
};

} // namespace Veltra
