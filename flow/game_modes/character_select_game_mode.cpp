/*
 * Prepares the character-selection area in two stages. Initialising resets the counts and looks up
 * the accessory spawner; loading lets the base mode finish, then runs the spawner's steps one
 * after another. Weak references are checked again after the waits, since the mode or the spawner
 * may be destroyed meanwhile. Placing a single accessory is a separate, immediate call that needs
 * no spawner.
 */
#include "flow/game_modes/character_select_game_mode.h"

#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_spawner.h"
#include "actors/accessories/accessory_template.h"
#include "actors/drag/hoistel.h"
#include "flow/areas/area.h"

#include <algorithm>

namespace Veltra {

void CharacterSelectGameMode::Initialize(const std::string& options) {
    BaseGameMode::Initialize(options);
    // Looked up once here; without a spawner, LoadAccessories ends at once.
    _accessorySpawner = Engine::FindObjectOfType<AccessorySpawner>();
}

Engine::Routine CharacterSelectGameMode::LoadGameModeRoutine(std::shared_ptr<StorageChunk> chunk,
                                                             Engine::Promise<void> promise, float progressFactor) {
    Engine::Weak<CharacterSelectGameMode> self = this;
    // The promise goes to the base step alone, so the accessory steps report no progress through
    // it.
    Engine::RoutineHandle base = Engine::StartRoutine(this, BaseGameMode::LoadGameModeRoutine(chunk, promise, progressFactor));
    co_await base;
    if (!self) co_return;
    Engine::RoutineHandle accessories = Engine::StartRoutine(this, LoadAccessories());
    co_await accessories;
}

Engine::Routine CharacterSelectGameMode::LoadAccessories() {
    Engine::Weak<AccessorySpawner> spawner = _accessorySpawner;
    if (!spawner) co_return;
    // The steps run on the spawner: they go with its scene.
    Engine::RoutineHandle spawning = Engine::StartRoutine(spawner.Get(), spawner->SpawnUnlockedAccessories());
    co_await spawning;
    if (!spawner) co_return;
    Engine::RoutineHandle hanging = Engine::StartRoutine(spawner.Get(), spawner->SpawnAccessoryHoldersAndHoldAccessories());
    co_await hanging;
    // The rows come last, after the step that spawns the holders has ended.
    if (spawner) spawner->PositionHoldersIntoRows();
}

void CharacterSelectGameMode::TryPlaceAccessory(Area* area, const std::vector<Accessory*>& allAccessories,
                                                Accessory* accessory) {
    const AccessoryTemplate* kind = accessory ? accessory->AccessoryTemplate() : nullptr;
    const Tags::Tag* tag = kind ? kind->accessoryTag.Get() : nullptr;
    if (!area || !tag) return;
    // The accessory being placed is left out, so a stand it already sits on counts as free. With
    // hat 1 on stand A and B empty, both of one kind, placing hat 2 skips A and takes B.
    const auto sitsOn = [&](AccessoryHolder* holder) {
        Base2DActor::Hoistel* stand = holder->Draggable();
        return std::any_of(allAccessories.begin(), allAccessories.end(), [&](Accessory* other) {
            Base2DActor::Hoistel* own = other && other != accessory ? other->Draggable() : nullptr;
            return own && stand && own->MyParentHoistelComponent() == stand;
        });
    };
    // A copy: hanging the accessory may change the registry.
    const std::vector<Engine::Weak<Base2DActor>> actors = area->Actors();
    for (const auto& actor : actors) {
        auto* holder = dynamic_cast<AccessoryHolder*>(actor.Get());
        // Tags are compared by pointer: both sides must refer to the same tag object.
        if (!holder || holder->AccessoryTag() != tag || sitsOn(holder)) continue;
        holder->HoldAccessory(accessory, true);
        return;
    }
}

} // namespace Veltra
