#pragma once

#include "engine/async/routine.h"
#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra {

class Area;
class Base2DActor;
class SaveSlot;

// A world-space tray of the play area's HUD: a row of actors the child can pull into the world
// and put back. The play area fills it after restoring itself and has it save its actors with
// the area; both routines run on the play area.
class ObjectSelection : public Engine::Component {
public:
    // The transform the tray's items sit under.
    Engine::Weak<Engine::Transform> _content;
    // World units between two items of the row.
    float _spacing = 0.25f;
    // True while the tray's content is being scrolled by a drag.
    bool _isDragging = false;
    // Set by the touch controller each frame a held actor is over a tray.
    bool IsItemDragging = false;
    // Local x positions of the content that scrolling keeps to, in world units.
    float _minContentPosition = 0;
    float _maxContentPosition = 0;
    // Raised with dx after each scroll by DragSelection.
    Engine::WiredEvent<float> _onSelectionDragged;

    bool IsDragging() const { return _isDragging; }
    // The tray's items in row order; gone ones are dropped first.
    const std::vector<Engine::Weak<Base2DActor>>& Items();

    // Puts the actor in the row: under the content, marked as in the tray, out of the area's
    // registry.
    virtual void AddActorIntoTray(Base2DActor* actor);
    // Lays the items out left to right by their visual width.
    void SettleItems();
    // Scrolls the content by dx world units when it stays within its minimum and maximum
    // positions; no move otherwise.
    void DragSelection(float dx);

    // Fills the tray from the slot.
    virtual Engine::Routine Initialize(SaveSlot* slot, Area* area);
    // Writes the tray's actors into the slot.
    virtual Engine::Routine SaveRoutine(SaveSlot* slot, Area* area);

private:
    std::vector<Engine::Weak<Base2DActor>> _items;
};

// The tray of the player's characters; its content object is named "CharacterParent".
class CharacterSelection : public ObjectSelection {};
// The tray of vehicles and vehicle attachments.
class VehicleSelection : public ObjectSelection {};
// The tray of stored actors.
class InventorySelection : public ObjectSelection {};

} // namespace Veltra
