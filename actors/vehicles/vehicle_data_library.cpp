/*
 * Looks a vehicle up by scanning the list in order, passing over entries whose weak link is empty.
 */
#include "actors/vehicles/vehicle_data_library.h"

namespace Veltra {

VehicleData* VehicleDataLibrary::FindVehicle(std::string_view id) const {
    for (const auto& weak : vehicles)
        if (VehicleData* vehicle = weak.Get(); vehicle && vehicle->id.Value() == id) return vehicle;
    return nullptr;
}

} // namespace Veltra
