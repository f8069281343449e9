#pragma once

// A daily task counted by the counted inventory: one step each time the tracked kind's count
// passes its highest value since this achievement object was made (it is made again at every
// pass through the hub scene). A fall of the count changes nothing, so after spending the task
// counts again only past the earlier high. Authored listeners hand it the game mode's
// inventory-changed event.

#include "items/achievements/achievement.h"

namespace Veltra {

class ActorTemplate;

class InventoryIncrementAchievement : public Achievement {
public:
    // Set in the template.
    Engine::Weak<ActorTemplate> _InventoryItemToTrack;
    std::int32_t itemCount = 0;

    ActorTemplate* InventoryItemToTrack() const { return _InventoryItemToTrack.Get(); }
    // `id` is the inventory id whose count changed.
    void OnInventoryCountChanged(Engine::Object* source, const std::string& id);

protected:
    void OnCreate() override;

private:
    // The tracked kind's inventory id; empty when there is none.
    std::string TrackedID() const;
};

} // namespace Veltra
