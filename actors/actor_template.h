#pragma once

#include "actors/base_item_data.h"

#include <string>

namespace Veltra {

// The data asset an actor is made from.
class ActorTemplate : public Engine::AssetType<ActorTemplate, BaseItemData> {
public:
    std::string displayName;
    Engine::StringReference inventoryID;
};

} // namespace Veltra
