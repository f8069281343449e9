#pragma once

// The game mode of the character-selection area: once loaded, the area's accessory spawner
// makes sure every unlocked accessory is there, hung on a stand of its own, the stands in rows.

#include "flow/game_modes/base_game_mode.h"

#include <vector>

namespace Veltra {

class Accessory;
class AccessorySpawner;
class Area;

class CharacterSelectGameMode : public BaseGameMode {
public:
    // Found in the loaded scenes when the mode is initialised; none when there is none.
    AccessorySpawner* accessorySpawner() const { return _accessorySpawner.Get(); }

    // Resets the counts from the template, then finds the spawner.
    void Initialize(const std::string& options) override;
    // Hangs `accessory` on the first stand of its kind in `area` (registry order) that none of
    // `allAccessories` sits on; nothing when there is none.
    void TryPlaceAccessory(Area* area, const std::vector<Accessory*>& allAccessories, Accessory* accessory);

protected:
    Engine::Routine LoadGameModeRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                        float progressFactor) override;
    // The spawner's three steps, each to its end.
    virtual Engine::Routine LoadAccessories();

private:
    Engine::Weak<AccessorySpawner> _accessorySpawner;
};

} // namespace Veltra
