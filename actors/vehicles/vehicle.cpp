#include "actors/vehicles/vehicle.h"

namespace Veltra {

void Vehicle::Drop(Base2DActor* attachment) {
    if (attachment && attachment == _heldAttachment.Get()) _heldAttachment = nullptr;
}

} // namespace Veltra
