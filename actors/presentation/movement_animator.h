#pragma once

#include "engine/core/component.h"

namespace Veltra {

// A part of a vehicle (or of what it carries) that moves with the vehicle's wheels: the
// vehicle reports its signed wheel speed to each of its animators every time it manages its
// wheels, and 0 once it has come to rest or the part leaves it.
class MovementAnimator : public Engine::Component {
public:
    virtual void UpdateFromCurrentSpeed(float currentSpeed) = 0;
};

} // namespace Veltra
