/*
 * Holds the numbered slots and finds room in them for slottables. Placing and asking share
 * FindOpenSlot, so both follow the same preference; the slot itself then does the adding, tells
 * the item and posts the notification. Slots point back to this inventory, and items reach their
 * owner through that link.
 */
#include "items/inventory/inventory.h"

#include "core/notifications/notification_center.h"
#include "items/inventory/i_slottable.h"

#include <algorithm>

namespace Veltra::Inventories {

Inventory::Inventory(int slotCount) { ResizeSlots(slotCount); }

Inventory::~Inventory() = default;

void Inventory::Owner(Engine::Object* owner) {
    if (_owner.Get() == owner) return;
    _owner = owner;
    NotificationCenter::Instance().PostNotification(OwnerChangedEvent, this, owner);
}

InventorySlot* Inventory::GetSlot(int index) const {
    if (index < 0 || index >= SlotCount()) return nullptr;
    return _slots[static_cast<std::size_t>(index)].get();
}

int Inventory::GetSlotIndex(const InventorySlot* slot) const {
    for (int i = 0; i < SlotCount(); ++i)
        if (_slots[static_cast<std::size_t>(i)].get() == slot) return i;
    return -1;
}

void Inventory::ResizeSlots(int count) {
    count = std::max(count, 0);
    // A dropped slot's items would keep naming a slot that is gone, hidden for good.
    for (int i = count; i < SlotCount(); ++i) _slots[static_cast<std::size_t>(i)]->ReleaseAll();
    // Shrinking comes after the release loop, so that released items can still reach their old
    // slot and its owner in their drop handling.
    _slots.resize(static_cast<std::size_t>(count));
    // Slots that were kept are non-null and stay as they are; only the places resize just added
    // get a new slot, untagged.
    for (int i = 0; i < count; ++i)
        if (!_slots[static_cast<std::size_t>(i)]) _slots[static_cast<std::size_t>(i)] = std::make_unique<InventorySlot>(this, i, nullptr);
}

// Started stacks are searched before empty slots. With slot 0 empty and slot 1 holding 3 of at
// most 5 apples, another apple gets 1, or 0 when stacking is not allowed.
int Inventory::FindOpenSlot(ISlottable* slottable, bool allowStacking) const {
    if (!slottable) return -1;
    auto* stackable = dynamic_cast<IStackable*>(slottable);
    if (allowStacking && stackable)
        for (int i = 0; i < SlotCount(); ++i) {
            const InventorySlot& slot = *_slots[static_cast<std::size_t>(i)];
            if (slot.Count() == 0) continue;
            auto* first = dynamic_cast<IStackable*>(slot.Items().front());
            if (first && first->CanStackWith(stackable) && slot.Count() < first->GetMaxStackCount()) return i;
        }
    for (int i = 0; i < SlotCount(); ++i)
        if (_slots[static_cast<std::size_t>(i)]->Count() == 0) return i;
    return -1;
}

int Inventory::PlaceInFirstOpenSlot(ISlottable* slottable, bool allowStacking) {
    const int index = FindOpenSlot(slottable, allowStacking);
    if (index < 0) return -1;
    InventorySlot& slot = *_slots[static_cast<std::size_t>(index)];
    const int before = slot.Count();
    slot.Add(slottable);
    // The slot's own test may still refuse it (a first item that does not stack at all).
    return slot.Count() > before ? index : -1;
}

bool Inventory::PlaceInFirstOpenSlots(const std::vector<ISlottable*>& slottables) {
    for (ISlottable* slottable : slottables)
        if (PlaceInFirstOpenSlot(slottable, true) < 0) return false;
    return true;
}

bool Inventory::HasOpenSlot(ISlottable* slottable, bool allowStacking) const {
    return FindOpenSlot(slottable, allowStacking) >= 0;
}

bool Inventory::HasOpenSlots(const std::vector<ISlottable*>& slottables) const {
    // Nothing is reserved between tests: one empty slot answers true for two items that do not
    // stack.
    return std::all_of(slottables.begin(), slottables.end(),
                       [this](ISlottable* slottable) { return HasOpenSlot(slottable, true); });
}

} // namespace Veltra::Inventories
