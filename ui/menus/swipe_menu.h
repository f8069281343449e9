#pragma once

// A row of VehicleButtons, its children, scrolled by a scrollbar (0 .. 1 across the row): let
// go, the row eases onto the child nearest where it was left, and that child grows to full size
// while the others shrink to 0.8. The drive button is on once a vehicle is selected.
//
// Every child owns an equal share of the scrollbar around its place i / (n - 1); one child has
// no share to snap into, so a row of one neither snaps nor scales.

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Veltra::UI {

class SwipeMenu : public Engine::Component {
public:
    // Set in the editor: carries the Scrollbar.
    Engine::Weak<Engine::GameObject> scrollbar;
    // The scrollbar's value when the pointer was last held.
    float scrollPosition = 0;
    // Each child's place on the scrollbar, rebuilt every frame.
    std::vector<float> position;
    // The selected button's object name and its vehicle id.
    std::string selectedVehicle;
    std::string selectedVehicleID;
    Engine::Weak<Engine::Button> driveButton;

protected:
    void OnUpdate() override;

private:
    // Whether `place`'s share (half a spacing either side, open) holds the scroll position.
    bool Holds(float place, float half) const;
};

} // namespace Veltra::UI
