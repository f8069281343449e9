#pragma once

#include "actors/vehicles/vehicle.h"

namespace Veltra {

// A vehicle that can also carry one thing that is not a character on its holder transform
// (a truck loads felled trees so). Here only what the felled tree asks of it; the holding
// comes with the vehicle's own work.
class VehicleWithHolder : public Vehicle {
public:
    // Set in the editor.
    Engine::Weak<Engine::Transform> _holderTransform;

    Engine::Transform* HolderTransform() const { return _holderTransform.Get(); }
};

} // namespace Veltra
