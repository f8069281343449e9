#pragma once

#include "ui/layers/layered_ui.h"

#include <vector>

namespace Engine {
class Button;
class RectTransform;
} // namespace Engine

namespace Veltra::UI {

class CharacterSelection;
class VehicleSelection;

// The HUD layer of a play area, at the bottom of its stack: the world-space trays, the
// inventory button, and the screen rectangles (the HUD's own panels) where a released actor
// must not come to rest: the touch controller lifts it above them.
class LocationHUDUI : public LayeredUI {
public:
    static constexpr const char* ID = "location_hud";

    // Set in the editor.
    Engine::Weak<VehicleSelection> _vehicleSelection;
    Engine::Weak<CharacterSelection> _characterSelection;
    Engine::Weak<Engine::RectTransform> _inventoryButtonRect;
    Engine::Weak<Engine::Transform> _inventoryButtonParent;
    Engine::Weak<Engine::Button> _inventoryButton;
    std::vector<Engine::Weak<Engine::RectTransform>> _blockPlacementRects;

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
