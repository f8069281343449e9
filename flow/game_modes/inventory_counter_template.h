#pragma once

#include "actors/actor_template.h"
#include "engine/assets/asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

// The ids, defaults and bounds of the counted inventory, one entry per counted kind of actor.
class InventoryCounterTemplate : public Engine::AssetType<InventoryCounterTemplate> {
public:
    struct InventoryStat {
        // Its inventory id is the entry's id; its display name names the entry in warnings.
        Engine::Weak<ActorTemplate> template_;
        std::int32_t defaultValue = 0;
        std::int32_t minValue = 0;
        std::int32_t maxValue = 0;

        // The template's inventory id; empty without a template.
        std::string InventoryID() const;
        // An id that is neither empty nor white space.
        bool HasUsableID() const;
    };
    // In authored order.
    std::vector<InventoryStat> stats;

    // The first entry with a usable id that equals `id` (ordinal), or none.
    const InventoryStat* FindStat(std::string_view id) const;
};

} // namespace Veltra
