/*
 * Keeps one display object in step with one equipped slot by listening to slot notifications.
 * OnCreate subscribes and OnDestroy unsubscribes; in between, OnItemChanged filters each
 * notification down to the owner's slot with the wanted tag, then makes or destroys the object.
 * The owner must be known before the first notification, or the filter rejects it.
 */
#include "items/inventory/equipped_display_object.h"

#include "actors/actor.h"
#include "core/notifications/notification_center.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "items/inventory/inventory.h"
#include "items/inventory/item.h"

namespace Veltra::Inventories {

void EquippedDisplayObject::OnCreate() {
    if (!owner) owner = GetComponent<Actor>();
    NotificationCenter::Instance().AddObserver(NotificationHandler::Bind<&EquippedDisplayObject::OnItemChanged>(this),
                                               InventorySlot::ItemChangedEvent);
}

void EquippedDisplayObject::OnDestroy() {
    NotificationCenter::Instance().RemoveObserver(NotificationHandler::Bind<&EquippedDisplayObject::OnItemChanged>(this),
                                                  InventorySlot::ItemChangedEvent);
}

void EquippedDisplayObject::OnItemChanged(Engine::Object* sender, const NotificationArgument&) {
    auto* slot = dynamic_cast<InventorySlot*>(sender);
    const Inventory* inventory = slot ? slot->GetInventory() : nullptr;
    if (!inventory || !owner || inventory->Owner() != owner.Get() || slot->Tag() != slotTag.Get()) return;
    if (slot->Count() == 0) {
        if (Engine::GameObject* shown = _displayObject.Get()) Engine::Object::Destroy(shown);
        _displayObject = nullptr;
        return;
    }
    // Swapping the single item of a slot also posts ItemChanged, with a count of 1, and ends here.
    if (_displayObject) return;
    auto* item = dynamic_cast<Item*>(slot->Items().front());
    const ItemTemplate* kind = item ? item->GetItemTemplate() : nullptr;
    const Engine::ObjectTemplate* look = kind ? kind->equippedDisplayObject.Get() : nullptr;
    if (!look) return;
    _displayObject = Engine::Instantiate(look, GetTransform());
    // Raised after _displayObject is assigned, because InventoryController::OnDisplayObjectCreated
    // reads the new object back through DisplayObject().
    if (Engine::ObjectGameEvent* created = _onDisplayObjectCreated.Get()) created->Raise(item, this);
}

} // namespace Veltra::Inventories
