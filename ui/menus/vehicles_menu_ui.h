#pragma once

// The vehicles showroom over a play area's vehicle tray: the selected vehicle outlined, the
// drive button always shown. The vehicle it remembers (its full actor id) is the one the drive
// area spawns, which reads the same dotted path as lastSelectedVehicleKey.

#include "engine/assets/value_reference.h"
#include "ui/menus/object_selection_menu_ui.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Veltra {
class VehicleOutline;
}

namespace Veltra::UI {

class VehicleSelection;

class VehiclesMenuUI : public ObjectSelectionMenuUI {
public:
    static constexpr const char* ID = "vehicles_menu";

    // Set in the editor.
    Engine::Weak<Engine::GameObject> driveButtonObject;
    Engine::StringReference lastSelectedVehicleKey;

    std::string LayerID() const override { return ID; }
    std::string MemoryKey() const override { return lastSelectedVehicleKey.Value(); }
    void UpdateButtons(bool currentlyDragging) override;
    void UpdateHighlightsForSelection() override;
    std::string GetIDOfElement(int elementIndex) override;
    float GetXPositionOfElement(int elementIndex) override;
    int GetElementCount() override;
    bool IsInSelection(Draggable2DPawn* pawn, int& index) override;

    // Once the tray is filled: its vehicles drag the camera, then the remembered one, snapped to.
    void OnVehiclesInitialized();

private:
    VehicleSelection* Tray() const;
    // Reused for every tray vehicle.
    std::vector<VehicleOutline*> _vehicleOutlines;
};

} // namespace Veltra::UI
