#pragma once

// The layer "drive_menu" of the drive area: two hold buttons drive the area's vehicle on the
// spot, and a driver button seats the character chosen in the driver popup.
//
//     menu->RightDown();   // faces right; speed builds up over 1 / _accelerationRate seconds
//     menu->RightUp();     // wheels and steam stop at once, the ground runs down
//
// While speed is above 0 the ground's "_MainTex" offset and the parallax layers scroll. The
// seated driver is a fresh body loaded from its character's save; it is never saved here.

#include "engine/async/routine.h"
#include "engine/math/vector2.h"
#include "ui/layers/layered_ui.h"

#include <string>

namespace Engine {
class ObjectTemplate;
}

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra {
class AreaCollection;
class DriveVehicleArea;
class Draggable2DCharacter;
} // namespace Veltra

namespace Veltra::UI {

class DriveMenuUI : public LayeredUI {
public:
    static constexpr const char* ID = "drive_menu";

    // Set in the editor.
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    Engine::Weak<AreaCollection> areas;
    // A root that carries a Draggable2DCharacter.
    Engine::Weak<Engine::ObjectTemplate> driverTemplate;
    // Ground texture widths per second at full speed.
    float _moveSpeed = 0.3f;
    // Change of the speed factor per second, up and down.
    float _accelerationRate = 1;
    // Wheel movement handed to the vehicle while a button is held.
    float _vehicleWheelSpeed = 4;

    std::string LayerID() const override { return ID; }

    float MoveSpeed() const { return _moveSpeed; }
    bool Accelerating() const { return _accelerating; }
    // -1 left, +1 right, 0 before the first press.
    float MoveDirection() const { return _moveDirection; }
    // 0 .. 1.
    float Acceleration() const { return _acceleration; }
    Engine::Vector2 BackgroundOffset() const { return _backgroundOffset; }
    Draggable2DCharacter* Driver() const { return _driver.Get(); }

    // Pointer down and up on the two drive buttons; either up stops accelerating.
    void LeftDown();
    void RightDown();
    void LeftUp() { _accelerating = false; }
    void RightUp() { _accelerating = false; }
    // The driver button: asks for a driver and seats the one chosen.
    void OnPickDriver();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Drive(bool rightwards);
    // The current area when it is a drive area; remembered once found.
    DriveVehicleArea* FindArea();
    static Engine::Routine PickDriverRoutine(Engine::Weak<DriveMenuUI> self);

    Engine::Weak<DriveVehicleArea> _area;
    bool _accelerating = false;
    float _moveDirection = 0;
    float _acceleration = 0;
    Engine::Vector2 _backgroundOffset{0, 0};
    Engine::Weak<Draggable2DCharacter> _driver;
    Engine::RoutineHandle _picking;
};

} // namespace Veltra::UI
