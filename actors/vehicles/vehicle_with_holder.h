#pragma once

#include "actors/vehicles/vehicle.h"

namespace Veltra {

// A vehicle that also carries one actor that is not a character on its holder transform (a
// felled tree, for one); grabbing that actor away ends the hold as any holder's does.
class VehicleWithHolder : public Vehicle {
public:
    Engine::Weak<Engine::Transform> _holderTransform;

    Engine::Transform* HolderTransform() const { return _holderTransform.Get(); }

    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
};

} // namespace Veltra
