/*
 * Builds an actor's bag and equipped inventories and moves items between them and the world.
 * InitializeInventory must run before the other calls have anything to work on. Most equipment
 * calls turn a tag into a template index through TemplateIndex and use the same index for the
 * equipped slot, so both rows must keep the same order. Moves are made of slot removals and
 * additions, which means an item goes through its drop handling before it is picked up again by
 * its new slot.
 */
#include "items/inventory/inventory_controller.h"

#include "actors/actor.h"
#include "core/tags/tag.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "items/inventory/equipment_slot_template.h"
#include "items/inventory/equipped_display_object.h"
#include "items/inventory/item.h"
#include "items/inventory/item_stack.h"

namespace Veltra::Inventories {

void InventoryController::OnCreate() { InitializeInventory(); }

Actor* InventoryController::Owner() const {
    return _inventory ? dynamic_cast<Actor*>(_inventory->Owner()) : nullptr;
}

// Replaces any inventories made earlier. The owner is set before items can arrive, since an item
// asks its slot's inventory whom it belongs to, and the event is raised last so that listeners
// find both inventories ready.
void InventoryController::InitializeInventory() {
    Actor* actor = GetComponent<Actor>();
    _inventory = std::make_unique<Inventory>(_defaultSlotCount);
    _inventory->Owner(actor);
    if (!_equipSlots.empty()) {
        _equippedInventory = std::make_unique<Inventory>(static_cast<int>(_equipSlots.size()));
        _equippedInventory->Owner(actor);
        for (int i = 0; i < static_cast<int>(_equipSlots.size()); ++i) {
            const EquipmentSlotTemplate* slot = _equipSlots[static_cast<std::size_t>(i)].Get();
            // An unset template still takes up its slot, with no tag, so later slots keep the
            // index of their own template.
            _equippedInventory->GetSlot(i)->SetTag(slot ? slot->slotTag.Get() : nullptr);
        }
    }
    if (Engine::VoidGameEvent* initialized = _onInventoryInitialized.Get()) initialized->Raise(this);
}

// Equipment queries

int InventoryController::TemplateIndex(const Tags::Tag* tag) const {
    // Returning -1 here lets callers use _equippedInventory without a test of their own once they
    // have a valid index. When two templates share a tag, the first one wins.
    if (!_equippedInventory) return -1;
    for (int i = 0; i < static_cast<int>(_equipSlots.size()); ++i)
        if (const EquipmentSlotTemplate* slot = _equipSlots[static_cast<std::size_t>(i)].Get(); slot && slot->slotTag.Get() == tag)
            return i;
    return -1;
}

InventorySlot* InventoryController::EquippedSlot(const Tags::Tag* tag) const {
    const int index = TemplateIndex(tag);
    return index >= 0 ? _equippedInventory->GetSlot(index) : nullptr;
}

int InventoryController::GetEquipmentSlotIndex(const Tags::Tag* tag) const { return TemplateIndex(tag); }

int InventoryController::GetEquippedCount(const Tags::Tag* tag) const {
    const InventorySlot* slot = EquippedSlot(tag);
    return slot ? slot->Count() : 0;
}

bool InventoryController::CanEquip(const Tags::Tag* tag, Item* item) const {
    const int index = TemplateIndex(tag);
    if (index < 0 || !item) return false;
    const EquipmentSlotTemplate* kind = _equipSlots[static_cast<std::size_t>(index)].Get();
    // A slot that takes no stacks refuses while anything is in it. For a slot that does, likeness
    // and room are not looked at here; CanStackEquipped tests those.
    if (!kind->allowStacks && _equippedInventory->GetSlot(index)->Count() > 0) return false;
    const Tags::TagQuery* query = kind->itemTagQuery.Get();
    return !query || query->Match(item->GetTagContainer());
}

bool InventoryController::CanStackEquipped(const Tags::Tag* tag, Item* item) const {
    const int index = TemplateIndex(tag);
    if (index < 0 || !item || !_equipSlots[static_cast<std::size_t>(index)]->allowStacks) return false;
    const InventorySlot* slot = _equippedInventory->GetSlot(index);
    // An empty slot has no first item to compare with, so any item passes, whatever its own stack
    // limit.
    if (slot->Count() == 0) return true;
    auto* first = dynamic_cast<IStackable*>(slot->Items().front());
    return first && first->CanStack() && first->CanStackWith(item);
}

bool InventoryController::CanStackEquipped(const Tags::Tag* tag, Item* item, int count) const {
    if (!CanStackEquipped(tag, item)) return false;
    const InventorySlot* slot = EquippedSlot(tag);
    // With 3 held of at most 5, a count of 2 passes (5 >= 5) and a count of 3 fails (5 < 6). The
    // empty slot is let through separately because its MaxStackCount is 0.
    return slot->Count() == 0 || slot->MaxStackCount() >= count + slot->Count();
}

bool InventoryController::IsEquipped(ISlottable* slottable) const {
    const InventorySlot* slot = slottable ? slottable->GetSlot() : nullptr;
    return slot && _equippedInventory && slot->GetInventory() == _equippedInventory.get();
}

ISlottable* InventoryController::GetEquipped(const Tags::Tag* tag) const {
    if (!_equippedInventory) return nullptr;
    // Goes by the tag the slot carries now, not by the template's. The first slot with the tag
    // decides, even when it is empty.
    for (const auto& slot : *_equippedInventory)
        if (slot->Tag() == tag) return slot->Count() > 0 ? slot->Items().front() : nullptr;
    return nullptr;
}

// Equipment changes

void InventoryController::Equip(const Tags::Tag* tag, Item* item) {
    InventorySlot* target = EquippedSlot(tag);
    if (!target || !item) return;
    if (InventorySlot* current = item->GetSlot()) {
        // An item already in the wanted slot stays put; removing and adding it again would drop
        // it, cancel its abilities and post two changes for nothing.
        if (current->GetInventory() == _equippedInventory.get() && current->Tag() == tag) return;
        // The old slot has to let go first, because joining a new slot does not take the item off
        // the old slot's list. If the target then refuses the item, it stays in the world where
        // its drop put it.
        current->Remove(item);
    }
    target->Add(item);
}

void InventoryController::Equip(const Tags::Tag* tag, int bagIndex) {
    InventorySlot* slot = _inventory ? _inventory->GetSlot(bagIndex) : nullptr;
    if (slot && slot->Count() > 0) Equip(tag, slot);
}

void InventoryController::Equip(const Tags::Tag* tag, InventorySlot* slot) {
    const int index = TemplateIndex(tag);
    if (index < 0 || !slot || slot->Count() == 0) return;
    InventorySlot* target = _equippedInventory->GetSlot(index);
    if (_equipSlots[static_cast<std::size_t>(index)]->allowStacks) {
        std::vector<ISlottable*> items;
        // The copy keeps the items and their order, as Clear empties the slot's own list. Each
        // item is then offered to the target one by one.
        slot->CopyTo(items);
        slot->Clear();
        target->Add(items);
    } else {
        // Only the top item moves to a slot without stacks; the rest of the source stack stays
        // where it is.
        ISlottable* top = slot->Items().back();
        slot->RemoveAt(slot->Count() - 1);
        target->Add(top);
    }
}

void InventoryController::Unequip(const Tags::Tag* tag) {
    if (!_equippedInventory) return;
    for (const auto& slot : *_equippedInventory)
        if (slot->Tag() == tag) {
            Unequip(slot->Index());
            return;
        }
}

void InventoryController::Unequip(int index) {
    InventorySlot* slot = _equippedInventory ? _equippedInventory->GetSlot(index) : nullptr;
    // Clear posts a change even for an empty slot, so the count is tested first to keep an idle
    // unequip silent.
    if (slot && slot->Count() > 0) slot->Clear();
}

// Dropping

bool InventoryController::Holds(const InventorySlot* slot) const {
    const Inventory* inventory = slot ? slot->GetInventory() : nullptr;
    // The null test matters: without equip slots _equippedInventory is null, and a slot with no
    // inventory would otherwise compare equal to it.
    return inventory && (inventory == _inventory.get() || inventory == _equippedInventory.get());
}

void InventoryController::DropFromSlot(int bagIndex, int count) {
    if (_inventory) DropFromSlot(_inventory->GetSlot(bagIndex), count);
}

void InventoryController::DropFromSlot(InventorySlot* slot, int count) {
    if (!Holds(slot) || count <= 0 || slot->Count() == 0) return;
    if (count == 1) {
        // A single item needs no stack object; leaving the slot is enough for it to show itself
        // beside the owner.
        slot->Remove(1);
        return;
    }
    auto* top = dynamic_cast<Item*>(slot->Items().back());
    if (slot->Count() < 2 || !top) return;
    Actor* owner = Owner();
    Engine::Transform* at = owner ? owner->GetTransform() : GetTransform();
    Engine::InstantiateOptions options;
    options.parent = at->Parent();
    options.position = at->Position();
    options.rotation = at->Rotation();
    // The stack is made from the top item's template before anything leaves the slot, under the
    // owner's parent so that it does not move along with the owner.
    Engine::GameObject* made = Engine::Instantiate(top->StackTemplate(), options);
    ItemStack* stack = made ? made->GetComponent<ItemStack>() : nullptr;
    // Takes from the top down, so dropping 3 of 5 leaves positions 0 and 1. Each item leaves the
    // slot, and runs its drop handling, before it is pushed onto the stack.
    for (int taken = 0; taken < count && slot->Count() > 0; ++taken) {
        ISlottable* item = slot->Items().back();
        slot->RemoveAt(slot->Count() - 1);
        // Refused items stay where their own drop put them, beside the owner.
        if (stack) stack->Push(dynamic_cast<Item*>(item));
    }
}

void InventoryController::OnDisplayObjectCreated(Engine::Object* source, Engine::Object* value) {
    auto* display = dynamic_cast<EquippedDisplayObject*>(source);
    auto* item = dynamic_cast<Item*>(value);
    // The event can come from another actor's display, so an item outside this controller's two
    // inventories is ignored.
    if (display && item && Holds(item->GetSlot())) item->OnDisplayObjectCreated(display->DisplayObject());
}

} // namespace Veltra::Inventories
