#pragma once

#include "actors/base_item_data.h"
#include "engine/assets/value_reference.h"

#include <string>

namespace Engine {
class Sprite;
}

namespace Veltra {

// One vehicle a child can own; its id is the vehicle actor's VehicleID.
class VehicleData : public Engine::AssetType<VehicleData, BaseItemData> {
public:
    Engine::StringReference id;
    // The actor factory's key of the vehicle's template.
    std::string templateAssetsLocation;
    Engine::Weak<Engine::Sprite> icon;
};

} // namespace Veltra
