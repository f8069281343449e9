#pragma once

// One numbered slot of an inventory: one item, or a stack of like items. Position 0 is the
// first item, which decides what may join it; the last position is the top, which drops take.
//
//     slot.Add(apple);        // empty slot: "InventorySlot.ItemChanged"
//     slot.Add(apple2);       // stacks with the first: "InventorySlot.CountChanged"
//     slot.Add(pear);         // another kind: ignored, nothing posted, the pear stays unslotted
//
// The slot does not own its items (they are scene actors); an item leaves its slot when it is
// destroyed. The slot's own stacking test does not enforce the maximum count: the callers
// that fill slots do.

#include "engine/core/object.h"

#include <cstdint>
#include <vector>

namespace Veltra::Tags {
class Tag;
}

namespace Veltra::Inventories {

class Inventory;
class ISlottable;

class InventorySlot : public Engine::Object {
public:
    static constexpr const char* ItemChangedEvent = "InventorySlot.ItemChanged";
    static constexpr const char* CountChangedEvent = "InventorySlot.CountChanged";
    static constexpr const char* TagChangedEvent = "InventorySlot.TagChanged";

    InventorySlot() = default;
    InventorySlot(Inventory* inventory, std::int32_t index, Tags::Tag* tag);
    ~InventorySlot() override;

    // None once the inventory is gone.
    Inventory* GetInventory() const { return _inventory.Get(); }
    std::int32_t Index() const { return _index; }
    int Count() const { return static_cast<int>(_items.size()); }
    bool IsReadOnly() const { return false; }
    Tags::Tag* Tag() const { return _tag.Get(); }
    // Posts "InventorySlot.TagChanged" with the previous tag, on every assignment.
    void SetTag(Tags::Tag* tag);
    // 0 when empty; the first item's maximum when it stacks, else 1.
    int MaxStackCount() const;

    // Out-of-range positions are refused with a log line and none or nothing, never a crash.
    ISlottable* operator[](int index) const;
    void Set(int index, ISlottable* item);
    void Add(ISlottable* item);
    void Add(const std::vector<ISlottable*>& items);
    void Insert(int index, ISlottable* item);
    void RemoveAt(int index);
    bool Remove(ISlottable* item);
    // Takes up to `count` items off the top; true when at least one left.
    bool Remove(int count);
    void Clear();
    int IndexOf(const ISlottable* item) const;
    bool Contains(const ISlottable* item) const { return IndexOf(item) >= 0; }
    void CopyTo(std::vector<ISlottable*>& array, int arrayIndex) const;
    // Appends every item in order; returns how many.
    int CopyTo(std::vector<ISlottable*>& list) const;
    const std::vector<ISlottable*>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    // Drops every item from the list, telling each: what a slot does before it is discarded.
    void ReleaseAll();

protected:
    void DestroyNow() override {}

private:
    // Whether `item` may join the items already here.
    bool StacksWithFirst(ISlottable* item) const;
    void Post(const char* event);

    Engine::Weak<Inventory> _inventory;
    std::int32_t _index = 0;
    Engine::Weak<Tags::Tag> _tag;
    std::vector<ISlottable*> _items;
};

} // namespace Veltra::Inventories
