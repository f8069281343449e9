#include "flow/game_modes/base_game_mode.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>

namespace Veltra {

namespace {
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
} // namespace

void BaseGameMode::ResetInventoryStats() {
    _inventory.clear();
    InventoryCounterTemplate* inventoryTemplate = _inventoryTemplate.Get();
    if (!inventoryTemplate) return;
    for (const auto& stat : inventoryTemplate->stats) {
        ActorTemplate* actorTemplate = stat.template_.Get();
        std::string id = actorTemplate ? actorTemplate->inventoryID.Value() : std::string();
        if (id.empty() || IsBlank(id)) {
            Engine::Debug::LogWarning("[BaseGameMode] Template for " +
                                      (actorTemplate ? actorTemplate->displayName : std::string()) +
                                      " did not have an inventoryID set");
            continue;
        }
        if (_inventory.count(id)) {
            Engine::Debug::LogWarning("[BaseGameMode] Multiple templates have the same inventoryID " + id);
            continue;
        }
        _inventory[id] = stat.defaultValue;
    }
}

std::int32_t BaseGameMode::GetInventoryStat(const std::string& id, std::int32_t defaultValue) const {
    auto it = _inventory.find(id);
    return it != _inventory.end() ? it->second : defaultValue;
}

} // namespace Veltra
