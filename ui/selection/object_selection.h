#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Veltra {

class Area;
class SaveSlot;

// A world-space tray of the play area's HUD: a row of actors the child scrolls, pulls into the
// world and puts back. The play area fills it after restoring itself and has it save its actors
// with the area; both routines run on the play area.
class ObjectSelection : public Engine::Component {
public:
    // True while the tray's content is being scrolled by a drag.
    bool _isDragging = false;

    bool IsDragging() const { return _isDragging; }

    // Fills the tray from the slot.
    virtual Engine::Routine Initialize(SaveSlot* slot, Area* area);
    // Writes the tray's actors into the slot.
    virtual Engine::Routine SaveRoutine(SaveSlot* slot, Area* area);
};

// The tray of the player's characters.
class CharacterSelection : public ObjectSelection {};
// The tray of vehicles and vehicle attachments.
class VehicleSelection : public ObjectSelection {};
// The tray of stored actors.
class InventorySelection : public ObjectSelection {};

} // namespace Veltra
