/*
 * Reports a press to the SwipeMenu on the button's direct parent, whose next update enables its
 * drive button if the id written here is not empty.
 */
#include "ui/menus/vehicle_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "ui/menus/swipe_menu.h"

namespace Veltra::UI {

void VehicleButton::Selected() {
    selectedVehicle = true;
    Engine::Transform* parent = GetTransform()->Parent();
    SwipeMenu* menu = parent ? parent->GetGameObject()->GetComponent<SwipeMenu>() : nullptr;
    if (!menu) return;
    menu->selectedVehicle = GetGameObject()->GetName();
    menu->selectedVehicleID = actorID;
}

} // namespace Veltra::UI
