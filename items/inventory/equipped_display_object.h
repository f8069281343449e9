#pragma once

// Shows the display object of what is equipped in one tagged slot of its owner: made from the
// item template's equipped display object when the slot gets its first item, destroyed when
// the slot is emptied. A change from one item straight to another keeps the first one's.

#include "engine/assets/game_event.h"
#include "engine/core/component.h"

namespace Veltra {
class Actor;
class NotificationArgument;
namespace Tags {
class Tag;
}
} // namespace Veltra

namespace Veltra::Inventories {

class EquippedDisplayObject : public Engine::Component {
public:
    // Set in the editor; the actor on this object when left unset.
    Engine::Weak<Actor> owner;
    Engine::Weak<Tags::Tag> slotTag;
    // Raised with this component as source and the item as value once a display object is made.
    Engine::Weak<Engine::ObjectGameEvent> _onDisplayObjectCreated;

    Engine::GameObject* DisplayObject() const { return _displayObject.Get(); }
    void OnItemChanged(Engine::Object* sender, const NotificationArgument& argument);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Weak<Engine::GameObject> _displayObject;
};

} // namespace Veltra::Inventories
