#pragma once

// Turns "the player holds an item of this kind" into two events that scene objects and graphs
// are wired to: picked up when such an item is first held, dropped when it is no longer the one
// held.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}
namespace Veltra {
class DefaultTouchPlayerControllerState;
namespace Tags {
class TagQuery;
}
} // namespace Veltra

class ItemPickupDropListener : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set in the editor: what counts as the item, anywhere in the held stack.
    Engine::Weak<Veltra::Tags::TagQuery> itemTagQuery;
    Engine::CallbackList<> onItemPickedUp;
    Engine::CallbackList<> onItemDropped;

    bool itemPickedUp = false;
    Engine::Weak<Hoistel> currentItem;
    // Found on first need.
    Engine::Weak<Veltra::DefaultTouchPlayerControllerState> playerControllerState;

protected:
    void OnUpdate() override;

private:
    Hoistel* Held();
    bool IsValidItem(Hoistel* held) const;
};
