#pragma once

// Gives an actor a bag inventory and, with equip slots, an equipped inventory of one tagged
// slot per equipment slot template; equips, unequips and drops items. Its inventories live as
// long as the component and are not saved.
//
//     controller->Equip(handTag, item);        // out of any slot it sat in, into the hand slot
//     controller->DropFromSlot(0, 3);          // the top three of bag slot 0 as one stack

#include "engine/assets/game_event.h"
#include "engine/core/component.h"
#include "items/inventory/inventory.h"

#include <memory>
#include <vector>

namespace Veltra {
class Actor;
namespace Tags {
class Tag;
}
} // namespace Veltra

namespace Veltra::Inventories {

class EquipmentSlotTemplate;
class ISlottable;
class Item;

class InventoryController : public Engine::Component {
public:
    // Set in the editor.
    int _defaultSlotCount = 20;
    // Equipped slot i belongs to template i.
    std::vector<Engine::Weak<EquipmentSlotTemplate>> _equipSlots;
    Engine::Weak<Engine::VoidGameEvent> _onInventoryInitialized;

    int DefaultSlotCount() const { return _defaultSlotCount; }
    const std::vector<Engine::Weak<EquipmentSlotTemplate>>& EquipSlots() const { return _equipSlots; }
    Inventory* GetInventory() const { return _inventory.get(); }
    // None without equip slots.
    Inventory* EquippedInventory() const { return _equippedInventory.get(); }
    Actor* Owner() const;

    virtual void InitializeInventory();

    int GetEquipmentSlotIndex(const Tags::Tag* tag) const;
    int GetEquippedCount(const Tags::Tag* tag) const;
    bool CanEquip(const Tags::Tag* tag, Item* item) const;
    bool CanStackEquipped(const Tags::Tag* tag, Item* item) const;
    bool CanStackEquipped(const Tags::Tag* tag, Item* item, int count) const;
    bool IsEquipped(ISlottable* slottable) const;
    ISlottable* GetEquipped(const Tags::Tag* tag) const;

    void Equip(const Tags::Tag* tag, Item* item);
    void Equip(const Tags::Tag* tag, int bagIndex);
    void Equip(const Tags::Tag* tag, InventorySlot* slot);
    void Unequip(const Tags::Tag* tag);
    // The items drop into the world beside the owner; they do not return to the bag.
    void Unequip(int index);

    void DropFromSlot(int bagIndex, int count);
    // Several items become one stack at the owner; one drops by itself; nothing for 0 or less.
    void DropFromSlot(InventorySlot* slot, int count);

    // The equipped display's event: an item of this controller's inventories records the
    // object made for it.
    void OnDisplayObjectCreated(Engine::Object* source, Engine::Object* value);

protected:
    void OnCreate() override;

private:
    // The template for the tag and its equipped slot; -1 without one.
    int TemplateIndex(const Tags::Tag* tag) const;
    InventorySlot* EquippedSlot(const Tags::Tag* tag) const;
    bool Holds(const InventorySlot* slot) const;

    std::unique_ptr<Inventory> _inventory;
    std::unique_ptr<Inventory> _equippedInventory;
};

} // namespace Veltra::Inventories
