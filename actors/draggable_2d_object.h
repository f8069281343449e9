#pragma once

#include "actors/base_2d_actor.h"
#include "actors/i_inventory_object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Veltra {

// The actor of every draggable thing that is not a creature or a machine: tools, crops, food,
// containers, accessories.
class Draggable2DObject : public Base2DActor, public IInventoryObject {
public:
    // Sorting-layer ids authored with the project, only exposed: the layer an actor uses comes
    // from the game settings.
    std::int32_t _defaultLayer = 0;
    std::int32_t _grabbedLayer = static_cast<std::int32_t>(0x82B84F15u);
    std::int32_t _selectionLayer = 1285275;
    // Skeleton slots of a character hidden while it holds this object.
    std::vector<std::string> _hiddenCharacterSlots;
    // Visual-script event raised on the object with the grab flag when it changes; empty: none.
    std::string _graphGrabChangedEventName;
    // Set once the object is being destroyed.
    bool hasBeenDestroyed = false;

    std::int32_t DefaultLayer() const { return _defaultLayer; }
    std::int32_t GrabbedLayer() const { return _grabbedLayer; }
    std::int32_t SelectionLayer() const { return _selectionLayer; }
    const std::vector<std::string>& HiddenCharacterSlots() const { return _hiddenCharacterSlots; }
    const std::string& GraphGrabChangedEventName() const { return _graphGrabChangedEventName; }

    // The template's inventory id; none without a template or id.
    std::optional<std::string> InventoryID() override;
    bool IsInventoryIDValid() override;
    // The template's preview; none without a template.
    virtual Engine::Sprite* InventoryItemSprite();
    // Its drag component sits on another one.
    bool IsPlaced();

    void OnGrabbedChanged() override;

protected:
    void OnDestroy() override;
};

} // namespace Veltra
