/*
 * Adapts the active area's vehicle tray to the selection menu's overrides. Each query fetches the
 * tray anew, so no tray pointer is kept across a change of area. Once the tray is filled,
 * OnVehiclesInitialized turns the remembered id back into an index in _currentSelection, which the
 * highlighting compares with each vehicle's place in the tray.
 */
#include "ui/menus/vehicles_menu_ui.h"

#include "actors/base_2d_actor.h"
#include "actors/draggable_2d_pawn.h"
#include "actors/drag/hoistel.h"
#include "actors/vehicles/vehicle_outline.h"
#include "engine/core/game_object.h"
#include "flow/areas/play_area.h"
#include "ui/selection/object_selection.h"

namespace Veltra::UI {

VehicleSelection* VehiclesMenuUI::Tray() const {
    PlayArea* area = activeArea();
    return area ? area->VehicleSelection() : nullptr;
}

std::string VehiclesMenuUI::GetIDOfElement(int elementIndex) {
    VehicleSelection* tray = Tray();
    if (!tray) return {};
    const auto& items = tray->TrayItems();
    // An index outside the tray, negative included, gives an empty id, as a missing tray does.
    if (elementIndex < 0 || elementIndex >= static_cast<int>(items.size())) return {};
    // The full id, "so:" prefix and all.
    return items[elementIndex]->ID();
}

float VehiclesMenuUI::GetXPositionOfElement(int elementIndex) { return TrayXPosition(Tray(), elementIndex); }

int VehiclesMenuUI::GetElementCount() { return TrayCount(Tray()); }

bool VehiclesMenuUI::IsInSelection(Draggable2DPawn* pawn, int& index) { return TrayHolds(Tray(), pawn, index); }

void VehiclesMenuUI::UpdateButtons(bool currentlyDragging) {
    // The base runs first, so whatever it does to the drive button, the button ends up shown.
    ObjectSelectionMenuUI::UpdateButtons(currentlyDragging);
    if (Engine::GameObject* drive = driveButtonObject.Get()) drive->SetActive(true);
}

void VehiclesMenuUI::UpdateHighlightsForSelection() {
    VehicleSelection* tray = Tray();
    if (!tray) return;
    const auto& items = tray->TrayItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        _vehicleOutlines.clear();
        items[i]->GetGameObject()->GetComponentsInChildren(_vehicleOutlines, true);
        // A vehicle may carry several outlines; all get 10 when it is selected and 0 otherwise,
        // which also turns off the previous selection.
        for (VehicleOutline* outline : _vehicleOutlines)
            outline->_outlineThickness = static_cast<int>(i) == _currentSelection ? 10.0f : 0.0f;
    }
}

void VehiclesMenuUI::OnVehiclesInitialized() {
    const std::string remembered = ReadRemembered();
    VehicleSelection* tray = Tray();
    if (tray) {
        const auto& items = tray->TrayItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A touch on a tray vehicle drags the camera, not the vehicle.
            if (auto* draggable = items[i]->Draggable()) draggable->isDropOnly = true;
            // Without a match _currentSelection keeps its value; if two items shared the id, the
            // later one would win.
            if (!remembered.empty() && items[i]->ID() == remembered) _currentSelection = static_cast<int>(i);
        }
    }
    RestoreRememberedPosition();
    UpdateSelection(true, false);
}

} // namespace Veltra::UI
