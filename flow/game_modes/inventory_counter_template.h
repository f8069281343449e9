#pragma once

#include "actors/actor_template.h"
#include "engine/assets/asset.h"

#include <cstdint>
#include <vector>

namespace Veltra {

// The ids, defaults and bounds of the counted inventory.
class InventoryCounterTemplate : public Engine::AssetType<InventoryCounterTemplate> {
public:
    struct InventoryStat {
        Engine::Weak<ActorTemplate> template_;
        std::int32_t defaultValue = 0;
        std::int32_t minValue = 0;
        std::int32_t maxValue = 0;
    };
    std::vector<InventoryStat> stats;
};

} // namespace Veltra
