/*
 * Keeps the ordered list of items in one slot, tells each item when it joins or leaves, and posts
 * what changed. Each change follows one order: the list first, then the item's SetSlot, then the
 * notification, so handlers see a list that is already up to date. ItemChanged means the slot was
 * filled, emptied or had its single item swapped; CountChanged means a stack grew, shrank or had
 * one of several items replaced. Items may react to SetSlot by touching the slot again, so list
 * references are not used after that call.
 */
#include "items/inventory/inventory_slot.h"

#include "core/notifications/notification_center.h"
#include "core/tags/tag.h"
#include "engine/core/log.h"
#include "items/inventory/i_slottable.h"
#include "items/inventory/inventory.h"

#include <algorithm>

namespace Veltra::Inventories {

InventorySlot::InventorySlot(Inventory* inventory, std::int32_t index, Tags::Tag* tag)
    : _inventory(inventory), _index(index), _tag(tag) {}

InventorySlot::~InventorySlot() = default;

void InventorySlot::SetTag(Tags::Tag* tag) {
    // Read before the assignment, as listeners are handed the old tag; it may be null.
    Tags::Tag* previous = _tag.Get();
    _tag = tag;
    NotificationCenter::Instance().PostNotification(TagChangedEvent, this, previous);
}

int InventorySlot::MaxStackCount() const {
    if (_items.empty()) return 0;
    auto* first = dynamic_cast<IStackable*>(_items.front());
    return first && first->CanStack() ? first->GetMaxStackCount() : 1;
}

bool InventorySlot::StacksWithFirst(ISlottable* item) const {
    auto* incoming = dynamic_cast<IStackable*>(item);
    auto* first = _items.empty() ? nullptr : dynamic_cast<IStackable*>(_items.front());
    // The first item speaks for the whole stack. The newcomer's own CanStack is not asked, and an
    // empty slot gives false, so callers handle that case themselves.
    return incoming && first && first->CanStack() && first->CanStackWith(incoming);
}

void InventorySlot::Post(const char* event) { NotificationCenter::Instance().PostNotification(event, this); }

ISlottable* InventorySlot::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        Engine::Debug::LogError("[InventorySlot] no item at position " + std::to_string(index));
        return nullptr;
    }
    return _items[static_cast<std::size_t>(index)];
}

void InventorySlot::Set(int index, ISlottable* item) {
    if (!item) return;
    if (index < 0 || index >= Count()) {
        Engine::Debug::LogError("[InventorySlot] cannot set position " + std::to_string(index));
        return;
    }
    // A lone item may be swapped for any kind, since nothing else has to match it. Among several,
    // the new item must stack with the first.
    const bool single = Count() == 1;
    if (!single && !StacksWithFirst(item)) return;
    ISlottable*& at = _items[static_cast<std::size_t>(index)];
    ISlottable* replaced = at;
    at = item;
    if (replaced && replaced != item) replaced->SetSlot(nullptr);
    item->SetSlot(this);
    Post(single ? ItemChangedEvent : CountChangedEvent);
}

void InventorySlot::Add(ISlottable* item) { Insert(Count(), item); }

void InventorySlot::Add(const std::vector<ISlottable*>& items) {
    // A refused item is skipped and the rest are still tried; each one that joins posts its own
    // notification.
    for (ISlottable* item : items) Add(item);
}

void InventorySlot::Insert(int index, ISlottable* item) {
    if (!item) return;
    if (index < 0 || index > Count()) {
        Engine::Debug::LogError("[InventorySlot] cannot insert at position " + std::to_string(index));
        return;
    }
    const bool wasEmpty = _items.empty();
    if (!wasEmpty && !StacksWithFirst(item)) return;
    // The same item twice would be told twice and listed twice.
    if (Contains(item)) return;
    _items.insert(_items.begin() + index, item);
    item->SetSlot(this);
    // The first item in posts ItemChanged, the second and later ones CountChanged.
    Post(wasEmpty ? ItemChangedEvent : CountChangedEvent);
}

void InventorySlot::RemoveAt(int index) {
    if (index < 0 || index >= Count()) {
        Engine::Debug::LogError("[InventorySlot] no item to remove at position " + std::to_string(index));
        return;
    }
    ISlottable* item = _items[static_cast<std::size_t>(index)];
    _items.erase(_items.begin() + index);
    item->SetSlot(nullptr);
    // Going from 2 to 1 posts CountChanged, from 1 to 0 ItemChanged.
    Post(_items.empty() ? ItemChangedEvent : CountChangedEvent);
}

bool InventorySlot::Remove(ISlottable* item) {
    const int at = IndexOf(item);
    if (at < 0) return false;
    _items.erase(_items.begin() + at);
    item->SetSlot(nullptr);
    Post(_items.empty() ? ItemChangedEvent : CountChangedEvent);
    return true;
}

bool InventorySlot::Remove(int count) {
    int taken = 0;
    // The list is tested again on every pass because SetSlot may have changed it. Asking for 5 of
    // 3 takes all three and returns true.
    while (taken < count && !_items.empty()) {
        ISlottable* top = _items.back();
        _items.pop_back();
        top->SetSlot(nullptr);
        ++taken;
    }
    if (taken == 0) return false;
    // One notification covers the whole batch, unlike repeated RemoveAt calls, which post once per
    // item.
    Post(_items.empty() ? ItemChangedEvent : CountChangedEvent);
    return true;
}

void InventorySlot::Clear() {
    // Posts even when the slot was already empty; callers that want silence test Count first.
    ReleaseAll();
    Post(ItemChangedEvent);
}

void InventorySlot::ReleaseAll() {
    // Told in list order, from a copy: an item's drop handling may touch the slot.
    const std::vector<ISlottable*> items = std::move(_items);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before any item
    // is told.
    _items.clear();
    for (ISlottable* item : items) item->SetSlot(nullptr);
}

int InventorySlot::IndexOf(const ISlottable* item) const {
    auto found = std::find(_items.begin(), _items.end(), item);
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

void InventorySlot::CopyTo(std::vector<ISlottable*>& array, int arrayIndex) const {
    if (arrayIndex < 0) return;
    // Grows the array but does not shrink it: 3 items at index 2 need a size of 5. Added places
    // before the index are null, and entries past the copied ones are kept.
    if (array.size() < static_cast<std::size_t>(arrayIndex) + _items.size())
        array.resize(static_cast<std::size_t>(arrayIndex) + _items.size());
    std::copy(_items.begin(), _items.end(), array.begin() + arrayIndex);
}

int InventorySlot::CopyTo(std::vector<ISlottable*>& list) const {
    list.insert(list.end(), _items.begin(), _items.end());
    return Count();
}

} // namespace Veltra::Inventories
