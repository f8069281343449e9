/*
 * Turns inventory changes into task steps by comparing the count with a stored high mark, which
 * starts at what the player already holds, so earlier items earn nothing.
 */
#include "items/achievements/inventory_increment_achievement.h"

#include "actors/actor_template.h"
#include "flow/game_modes/base_game_mode.h"

namespace Veltra {

namespace {
// Reads 0 when the current mode is not a BaseGameMode.
std::int32_t CurrentCount(const std::string& id) {
    const auto* mode = dynamic_cast<const BaseGameMode*>(GameMode::CurrentGameMode());
    return mode ? mode->GetInventoryStat(id, 0) : 0;
}
} // namespace

void InventoryIncrementAchievement::OnCreate() {
    Achievement::OnCreate();
    itemCount = 0;
    if (const std::string id = TrackedID(); !id.empty()) itemCount = CurrentCount(id);
}

void InventoryIncrementAchievement::OnInventoryCountChanged(Engine::Object* /*source*/, const std::string& id) {
    const std::string tracked = TrackedID();
    if (tracked.empty() || tracked != id) return;
    const std::int32_t count = CurrentCount(id);
    // With a mark of 3, a change to 5 gives one step and a mark of 5; falling to 2 and returning
    // to 5 gives none.
    if (count <= itemCount) return;
    IncrementCount();
    itemCount = count;
}

std::string InventoryIncrementAchievement::TrackedID() const {
    const ActorTemplate* kind = _InventoryItemToTrack.Get();
    return kind ? kind->InventoryID().Value() : std::string();
}

} // namespace Veltra
