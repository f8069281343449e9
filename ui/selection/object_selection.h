#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Veltra {
class Area;
class SaveSlot;
} // namespace Veltra

namespace Veltra::UI {

// A world-space tray of a play area's HUD: a strip of actors the child scrolls and drags out.
// The play area fills it after restoring itself and has it save its actors with the area.
class ObjectSelection : public Engine::Component {
public:
    // True while the tray's content is being scrolled by a drag.
    bool _isDragging = false;

    bool IsDragging() const { return _isDragging; }

    // Fills the tray from the slot; the play area waits for the routine to end.
    virtual Engine::Routine Initialize(SaveSlot* slot, Area* area);
    // Writes the tray's actors into the slot.
    virtual Engine::Routine SaveRoutine(SaveSlot* slot, Area* area);
};

} // namespace Veltra::UI
