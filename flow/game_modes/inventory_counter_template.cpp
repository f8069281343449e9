/*
 * Looks up counted-inventory entries by the inventory id of their actor template.
 */
#include "flow/game_modes/inventory_counter_template.h"

#include <algorithm>
#include <cctype>

namespace Veltra {

std::string InventoryCounterTemplate::InventoryStat::InventoryID() const {
    const ActorTemplate* actorTemplate = template_.Get();
    return actorTemplate ? actorTemplate->inventoryID.Value() : std::string();
}

bool InventoryCounterTemplate::InventoryStat::HasUsableID() const {
    const std::string id = InventoryID();
    // One visible character is enough: "a b" passes, " " fails. The unsigned char keeps
    // std::isspace defined for non-ASCII bytes.
    return std::any_of(id.begin(), id.end(), [](unsigned char c) { return !std::isspace(c); });
}

const InventoryCounterTemplate::InventoryStat* InventoryCounterTemplate::FindStat(std::string_view id) const {
    for (const InventoryStat& stat : stats)
        if (stat.HasUsableID() && stat.InventoryID() == id) return &stat;
    return nullptr;
}

} // namespace Veltra
