#pragma once

// Turns a harvester's header with the way the harvester faces: slow while enabled, its spin
// reversed the frame after the vehicle turns round; stopped while disabled.

#include "engine/core/component.h"

namespace Engine {
class RotateAroundAxis;
}

namespace Veltra {

class Vehicle;

class HarvesterHeaderAnimator : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::RotateAroundAxis> RotatingObject;
    float speed = 0; // degrees per second
    Engine::Weak<Veltra::Vehicle> vehicle;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    float _direction = 1; // the vehicle's Direction last read
};

} // namespace Veltra
