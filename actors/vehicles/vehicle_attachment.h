#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Draggable2DObject;
class Vehicle;

// A movable part of a vehicle: a draggable object that the vehicle mounts as its attachment
// when it starts, and puts back on its root when it loads.
class VehicleAttachment : public Engine::Component {
public:
    Engine::Weak<Draggable2DObject> _draggableObjectInScene;
    Engine::Weak<Engine::Transform> _draggableObjectRoot;
    // Degrees; limits for the editor, not read at run time.
    float _minRotation = 0;
    float _maxRotation = 90;

    Vehicle* GetVehicle() const { return _vehicle.Get(); }
    Draggable2DObject* DraggableObject() const { return _draggableObject.Get(); }

    // Called by the vehicle at its first frame.
    void Initialize(Vehicle* vehicle);
    void ResetDraggableObject();

private:
    Engine::Weak<Vehicle> _vehicle;
    Engine::Weak<Draggable2DObject> _draggableObject;
};

} // namespace Veltra
