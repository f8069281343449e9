/*
 * Keeps items in the inventory of a controller and moves their transforms to match: an item that
 * is accepted becomes a child of the container or stack, and one taken out by Remove or Pop
 * becomes its sibling. A container works on all slots of the bag, a stack only on slot 0. Both
 * look up their controller on creation and take in their default items once that controller
 * reports its inventory as initialised; without an inventory, adding and pushing fail.
 */
#include "items/inventory/item_stack.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "items/inventory/inventory_controller.h"
#include "items/inventory/item.h"

#include <typeinfo>

namespace Veltra::Inventories {

namespace {

InventorySlot* FirstSlot(const InventoryController* controller) {
    const Inventory* bag = controller ? controller->GetInventory() : nullptr;
    return bag ? bag->GetSlot(0) : nullptr;
}

// The items found below `root`, not counting its own.
std::vector<Item*> ItemsBelow(Engine::GameObject* root) {
    std::vector<Item*> all, found;
    root->GetComponentsInChildren<Item>(all, true);
    // An item on the root itself is left out, since adding it would make its transform its own
    // parent.
    for (Item* item : all)
        if (item->GetGameObject() != root) found.push_back(item);
    return found;
}

} // namespace

// Container

void ItemContainer::OnCreate() {
    Actor::OnCreate();
    if (!_inventoryController) _inventoryController = GetComponent<InventoryController>();
}

bool ItemContainer::Add(Item* item) {
    InventoryController* controller = _inventoryController.Get();
    if (!controller || !item || !controller->GetInventory()) return false;
    // A negative slot index means no slot took the item; it then keeps its parent.
    if (controller->GetInventory()->PlaceInFirstOpenSlot(item, true) < 0) return false;
    item->GetTransform()->SetParent(GetTransform(), true);
    return true;
}

void ItemContainer::Remove(Item* item) {
    const InventoryController* controller = _inventoryController.Get();
    if (!controller || !controller->GetInventory() || !item) return;
    // The search ends at the slot that gave the item up. An item that no slot held is not moved.
    for (const auto& slot : *controller->GetInventory())
        if (slot->Remove(item)) {
            item->GetTransform()->SetParent(GetTransform()->Parent(), true);
            return;
        }
}

void ItemContainer::Clear() {
    InventoryController* controller = _inventoryController.Get();
    if (!controller || !controller->GetInventory()) return;
    for (const auto& slot : *controller->GetInventory())
        if (slot->Count() > 0) controller->DropFromSlot(slot.get(), slot->Count());
}

void ItemContainer::OnInventoryInitialized(Engine::Object* source) {
    if (!source || source != _inventoryController.Get()) return;
    for (const Engine::Weak<Item>& item : _defaultItems)
        if (item) Add(item.Get());
    if (_findDefaultItemsOnInitialize)
        for (Item* item : ItemsBelow(GetGameObject())) Add(item);
}

// Stack

void ItemStack::OnCreate() {
    Actor::OnCreate();
    if (!_inventoryController) _inventoryController = GetComponent<InventoryController>();
}

int ItemStack::StackCount() const {
    const InventorySlot* slot = FirstSlot(_inventoryController.Get());
    return slot ? slot->Count() : 0;
}

bool ItemStack::Push(Item* item) {
    InventorySlot* slot = FirstSlot(_inventoryController.Get());
    if (!slot || !item) return false;
    // The exact runtime class is compared, so an item of a class derived from the stack's class is
    // refused.
    const std::type_index type = typeid(*item);
    if (slot->Count() > 0) {
        // The limit is that of the incoming item: with a maximum of 5, a count of 4 lets it in and
        // a count of 5 does not. An empty stack skips both tests and takes the new item's class,
        // whatever it held before.
        if (slot->Count() >= item->GetMaxStackCount() || _stackType != type) return false;
    } else {
        _stackType = type;
    }
    const int before = slot->Count();
    slot->Add(item);
    // The slot refuses another template without a word; such an item stays where it lies.
    if (slot->Count() == before) return false;
    item->GetTransform()->SetParent(GetTransform(), true);
    return true;
}

Item* ItemStack::Pop() {
    InventorySlot* slot = FirstSlot(_inventoryController.Get());
    if (!slot || slot->Count() == 0) return nullptr;
    // Null stands for an empty stack and also for a first entry that is no Item, so a caller
    // looping on StackCount must test the result.
    auto* first = dynamic_cast<Item*>(slot->Items().front());
    if (!first) return nullptr;
    first->GetTransform()->SetParent(GetTransform()->Parent(), true);
    slot->Remove(first);
    return first;
}

void ItemStack::Clear() {
    InventorySlot* slot = FirstSlot(_inventoryController.Get());
    if (!slot) return;
    // Moved out before the slot is cleared, because the slot's list is what still names the items.
    for (ISlottable* entry : slot->Items())
        if (auto* item = dynamic_cast<Item*>(entry)) item->GetTransform()->SetParent(GetTransform()->Parent(), true);
    slot->Clear();
}

void ItemStack::OnInventoryInitialized(Engine::Object* source) {
    if (!source || source != _inventoryController.Get()) return;
    // Defaults go through Push, so the first one to enter sets the class, and those of another
    // class or above the limit stay where they are.
    for (const Engine::Weak<Item>& item : _defaultItems)
        if (item) Push(item.Get());
    if (_findDefaultItemsOnInitialize)
        for (Item* item : ItemsBelow(GetGameObject())) Push(item);
}

} // namespace Veltra::Inventories
