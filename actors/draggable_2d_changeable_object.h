#pragma once

#include "actors/draggable_2d_object.h"

#include <optional>
#include <string>
#include <vector>

namespace Veltra {

// The inventory identity an object has in one state of its machine.
struct InventoryIdForState {
    std::string stateId;
    std::string inventoryId;
    Engine::Weak<Engine::Sprite> previewSprite;
};

// A draggable object whose inventory identity follows its state: a washed carrot and a dirty
// one are counted as different items. The first entry for the current state decides.
class Draggable2DChangeableObject : public Draggable2DObject {
public:
    std::vector<InventoryIdForState> InventoryIdsForStates;

    // Empty when no entry names the current state, or there is no state.
    std::optional<std::string> InventoryID() override;
    // None when no entry names the current state, or there is no state.
    Engine::Sprite* InventoryItemSprite() override;

private:
    const InventoryIdForState* CurrentEntry() const;
};

} // namespace Veltra
