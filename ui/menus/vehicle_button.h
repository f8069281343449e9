#pragma once

// One vehicle of a SwipeMenu: pressed, it becomes the menu's selected vehicle.

#include "engine/core/component.h"

#include <string>

namespace Veltra::UI {

class VehicleButton : public Engine::Component {
public:
    bool selectedVehicle = false;
    // Set in the editor: the vehicle's id.
    std::string actorID;

    // Marks this button selected and writes its object's name and its id into the SwipeMenu on
    // its parent; only marks it without one.
    void Selected();
};

} // namespace Veltra::UI
