#pragma once

#include "actors/vehicles/vehicle_data.h"

#include <string_view>
#include <vector>

namespace Veltra {

// The vehicles, in the order the menus and the drive scene show them.
class VehicleDataLibrary : public Engine::AssetType<VehicleDataLibrary> {
public:
    std::vector<Engine::Weak<VehicleData>> vehicles;

    // The first entry whose id equals `id` exactly (letter case counts); none when none does.
    VehicleData* FindVehicle(std::string_view id) const;
    void Refresh() {}
};

} // namespace Veltra
