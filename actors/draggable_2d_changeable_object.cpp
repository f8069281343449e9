/*
 * Looks up the inventory id and sprite by the id of the machine's current state, anew at each
 * call, so both follow a state change with nothing to refresh.
 */
#include "actors/draggable_2d_changeable_object.h"

#include "actors/states/actor_state_machine.h"
#include "engine/render/sprite.h"

namespace Veltra {

std::optional<std::string> Draggable2DChangeableObject::InventoryID() {
    const InventoryIdForState* entry = CurrentEntry();
    // Without an entry the optional still holds a string, an empty one, and is not nullopt.
    return entry ? entry->inventoryId : std::string();
}

Engine::Sprite* Draggable2DChangeableObject::InventoryItemSprite() {
    const InventoryIdForState* entry = CurrentEntry();
    return entry ? entry->previewSprite.Get() : nullptr;
}

const InventoryIdForState* Draggable2DChangeableObject::CurrentEntry() const {
    const ActorStateMachine* machine = StateMachine();
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    if (!current) return nullptr;
    for (const InventoryIdForState& entry : InventoryIdsForStates)
        if (entry.stateId == current->ID()) return &entry;
    return nullptr;
}

} // namespace Veltra
