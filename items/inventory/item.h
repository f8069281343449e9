#pragma once

// An actor that sits in a slot of an inventory, stacks with items of its template, and gives
// abilities to whoever holds it. In a slot it is hidden, a child of the inventory's owner, and
// its Slotted abilities run on the owner; out of one it lies beside the former owner and its
// Unslotted abilities run on itself; Manual ones run when asked, on the owner.
//
// Only the slot operations call SetSlot; every move between slots is a drop and a grab. An
// item destroyed while slotted leaves its slot first.

#include "actors/actor.h"
#include "engine/async/routine.h"
#include "items/inventory/i_slottable.h"
#include "items/inventory/item_template.h"

#include <any>
#include <map>
#include <vector>

#include "engine/assets/game_event.h"

namespace Engine {
class GameObject;
class ObjectTemplate;
} // namespace Engine

namespace Veltra {
class CharacterAbility;
enum class CharacterAbilityReturnCode : std::int32_t;
} // namespace Veltra

namespace Veltra::Inventories {

class Item : public Actor, public IStackable {
public:
    using AbilityRecord = ItemTemplate::ItemAbilityTemplate;

    // Set in the editor.
    // The stack made when several of these are dropped from a slot together.
    Engine::Weak<Engine::ObjectTemplate> _stackTemplate;
    Engine::Weak<Engine::VoidGameEvent> _onSlotChanged;

    // None when the actor's template is not an item template.
    ItemTemplate* GetItemTemplate() const;
    Engine::GameObject* DisplayObject() const { return _displayObject.Get(); }
    Engine::ObjectTemplate* StackTemplate() const { return _stackTemplate.Get(); }
    bool IsRunningAbilities() const { return !_runningAbilities.empty(); }
    std::string DisplayName() const override;

    bool IsSlotted() override { return GetSlot() != nullptr; }
    void SetSlot(InventorySlot* slot) override;
    InventorySlot* GetSlot() override { return _currentSlot.Get(); }
    // No template: a single item that stacks with nothing.
    bool CanStack() override;
    bool CanStackWith(IStackable* other) override;
    int GetMaxStackCount() override;

    // Records the display object the equipped display made (warning when one is recorded).
    virtual void OnDisplayObjectCreated(Engine::GameObject* displayObject);

    bool IsRunningAbility(ItemAbilityActivationType activationType) const;
    bool IsRunningAbility(std::string_view id) const;
    std::vector<CharacterAbility*> GetRunningAbilities() const;
    int GetRunningAbilities(std::vector<CharacterAbility*>& list) const;
    int GetItemAbilityUses(const AbilityRecord* record) const;
    void IncrementItemAbilityUses(const AbilityRecord* record);
    void ResetItemAbilityUses(const AbilityRecord* record);

    // Manual abilities, on the owner of the item's slot; false when the item lies in the world.
    bool ActivateAbility(std::string_view id);
    bool ActivateAbility(std::string_view id, std::any objectArg);
    bool ActivateAbility(const AbilityRecord* record);
    bool ActivateAbility(const AbilityRecord* record, std::any objectArg);
    virtual void TryRunItemAbilities(Actor* actor, ItemAbilityActivationType activationType);

protected:
    void OnStart() override;
    void OnDestroy() override;
    // The item entered a slot of `actor`'s inventory (none: an inventory without an actor).
    virtual void OnGrabbed(Actor* actor);
    // The item left a slot of `actor`'s inventory.
    virtual void OnDropped(Actor* actor);

private:
    static Engine::Routine MonitorAbilities(Engine::Weak<Item> self);
    // The slot's inventory owner when it is an actor.
    static Actor* OwnerOf(InventorySlot* slot);
    CharacterAbilityReturnCode Run(Actor* actor, const AbilityRecord* record, std::any objectArg);
    void StartMonitor(Actor* on);

    Engine::Weak<InventorySlot> _currentSlot;
    std::map<const AbilityRecord*, Engine::Weak<CharacterAbility>> _runningAbilities;
    std::map<const AbilityRecord*, std::int32_t> _abilityUses;
    Engine::RoutineHandle _monitorAbilitiesRoutine;
    Engine::Weak<Engine::GameObject> _displayObject;
};

} // namespace Veltra::Inventories
