#pragma once

#include "flow/game_modes/game_mode.h"
#include "flow/game_modes/inventory_counter_template.h"

#include <cstdint>
#include <map>
#include <string>

namespace Veltra {

// A game mode with the counted inventory (inventory id to count).
class BaseGameMode : public GameMode {
public:
    Engine::Weak<InventoryCounterTemplate> _inventoryTemplate;

    // Rebuilds the counts from the template's defaults.
    void ResetInventoryStats();
    std::int32_t GetInventoryStat(const std::string& id, std::int32_t defaultValue) const;

protected:
    std::map<std::string, std::int32_t, std::less<>> _inventory;
};

} // namespace Veltra
