#pragma once

// Actors that hold items in their own inventory controller. A container holds any items; a
// stack holds items of one class in slot 0 of its bag and is what several dropped items become.

#include "actors/actor.h"

#include <optional>
#include <typeindex>
#include <vector>

namespace Veltra::Inventories {

class InventoryController;
class Item;

class ItemContainer : public Actor {
public:
    // Set in the editor; the controller on the container's own object when left unset.
    Engine::Weak<InventoryController> _inventoryController;
    std::vector<Engine::Weak<Item>> _defaultItems;
    bool _findDefaultItemsOnInitialize = false;

    InventoryController* GetInventoryController() const { return _inventoryController.Get(); }
    bool Add(Item* item);
    void Remove(Item* item);
    // Slots of two or more become a new stack; single items drop.
    void Clear();
    // The controller's initialised event: fills the container with its default items.
    void OnInventoryInitialized(Engine::Object* source);

protected:
    void OnCreate() override;
};

class ItemStack : public Actor {
public:
    Engine::Weak<InventoryController> _inventoryController;
    std::vector<Engine::Weak<Item>> _defaultItems;
    bool _findDefaultItemsOnInitialize = false;

    InventoryController* GetInventoryController() const { return _inventoryController.Get(); }
    // Set by the first item pushed into an empty stack.
    std::optional<std::type_index> StackType() const { return _stackType; }
    int StackCount() const;
    bool Push(Item* item);
    // The first item, not the top; none when there is none.
    Item* Pop();
    void Clear();
    void OnInventoryInitialized(Engine::Object* source);

protected:
    void OnCreate() override;

private:
    std::optional<std::type_index> _stackType;
};

} // namespace Veltra::Inventories
