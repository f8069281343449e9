#pragma once

namespace Veltra::Inventories {

class InventorySlot;

// Anything that can sit in a slot of an inventory. Only the slot operations call SetSlot, each
// paired with the change of the slot's list, so that the slot named is the one listing it.
class ISlottable {
public:
    virtual ~ISlottable() = default;
    // Sits in a live slot.
    virtual bool IsSlotted() = 0;
    // None leaves the slot.
    virtual void SetSlot(InventorySlot* slot) = 0;
    virtual InventorySlot* GetSlot() = 0;
};

// A slottable that can share a slot with others like it.
class IStackable : public virtual ISlottable {
public:
    virtual bool CanStack() = 0;
    virtual bool CanStackWith(IStackable* other) = 0;
    // The most items one slot holds of it.
    virtual int GetMaxStackCount() = 0;
};

} // namespace Veltra::Inventories
