#pragma once

// A fixed row of numbered slots for item actors, with string-named notifications on every
// change (see inventory_slot.h). An actor gets its inventories from its InventoryController.
// This is not the farm's counted inventory (the game mode's ids and counts).
//
//     Inventory bag(20);
//     bag.Owner(actor);
//     int at = bag.PlaceInFirstOpenSlot(apple, true);   // an open stack anywhere wins; -1 when full

#include "items/inventory/inventory_slot.h"

#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace Veltra::Inventories {

class ISlottable;

class Inventory : public Engine::Object {
public:
    static constexpr const char* OwnerChangedEvent = "Inventory.OwnerChanged";

    explicit Inventory(int slotCount);
    ~Inventory() override;

    // The owner while it is alive; the inventory never keeps it alive.
    Engine::Object* Owner() const { return _owner.Get(); }
    // Posts "Inventory.OwnerChanged" with the new owner, unless it is the one already held.
    void Owner(Engine::Object* owner);

    int SlotCount() const { return static_cast<int>(_slots.size()); }
    // None outside 0 .. SlotCount - 1.
    InventorySlot* GetSlot(int index) const;
    int GetSlotIndex(const InventorySlot* slot) const;
    // Keeps the slots from the front; the items of dropped slots leave them first.
    void ResizeSlots(int count);

    // The index used, or -1 with nothing changed.
    int PlaceInFirstOpenSlot(ISlottable* slottable, bool allowStacking);
    // In order; stops at the first that finds no slot, leaving the ones placed.
    bool PlaceInFirstOpenSlots(const std::vector<ISlottable*>& slottables);
    bool HasOpenSlot(ISlottable* slottable, bool allowStacking) const;
    // Each tested alone against the current contents.
    bool HasOpenSlots(const std::vector<ISlottable*>& slottables) const;

    auto begin() const { return _slots.begin(); }
    auto end() const { return _slots.end(); }

protected:
    void DestroyNow() override {}

private:
    int FindOpenSlot(ISlottable* slottable, bool allowStacking) const;

    std::vector<std::unique_ptr<InventorySlot>> _slots;
    Engine::Weak<Engine::Object> _owner;
};

} // namespace Veltra::Inventories
