/*
 * Keeps a world item in step with the slot that holds it and runs the abilities its template
 * lists. Slot operations call SetSlot, which leads to OnGrabbed or OnDropped; these cancel
 * abilities, hide or show the item, and start the ones meant for the new state. Manual abilities
 * come in through ActivateAbility instead, and both ways end in Run, which records the started
 * instance in _runningAbilities until MonitorAbilities clears it out. That map and the use counts
 * are keyed by the address of the template's record, so the records must not move while items
 * refer to them.
 */
#include "items/inventory/item.h"

#include "abilities/character_abilities/base_action_ability.h"
#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "items/inventory/inventory.h"

namespace Veltra::Inventories {

// The template's records

std::string ItemTemplate::ItemAbilityTemplate::AbilityID() const {
    // The id comes from the ability authored in the definition's template, so a record without a
    // definition or ability has an empty id.
    const CharacterAbilityDefinition* definition = abilityDef.Get();
    const CharacterAbility* authored = definition ? CharacterAbility::OfTemplate(definition->abilityTemplate.Get()) : nullptr;
    return authored ? authored->ID() : std::string();
}

const ItemTemplate::ItemAbilityTemplate* ItemTemplate::TryGetAbilityTemplate(std::string_view id) const {
    // Returns the first record with the id, as a pointer into the template's own list.
    for (const ItemAbilityTemplate& record : abilities)
        if (record.AbilityID() == id) return &record;
    return nullptr;
}

int ItemTemplate::GetAbilityTemplates(const Tags::TagQuery* query, std::vector<const ItemAbilityTemplate*>& list) const {
    // Matches are appended to what the list already holds, and only the new ones are counted. A
    // null query matches nothing here, unlike the query of an equipment slot, where null takes
    // every item.
    int added = 0;
    for (const ItemAbilityTemplate& record : abilities)
        if (query && query->Match(record.abilityTags.Get())) {
            list.push_back(&record);
            ++added;
        }
    return added;
}

int ItemTemplate::GetAbilityTemplates(const Tags::Tag* tag, std::vector<const ItemAbilityTemplate*>& list,
                                      Tags::TagComparisonOperation comparison) const {
    int added = 0;
    // A record without ability tags is passed over, whatever the comparison.
    for (const ItemAbilityTemplate& record : abilities)
        if (const Tags::TagContainer* tags = record.abilityTags.Get(); tags && tags->HasTag(tag, comparison)) {
            list.push_back(&record);
            ++added;
        }
    return added;
}

// Slotting and stacking

ItemTemplate* Item::GetItemTemplate() const { return dynamic_cast<ItemTemplate*>(Template()); }

std::string Item::DisplayName() const { return Actor::DisplayName(); }

bool Item::CanStack() {
    const ItemTemplate* kind = GetItemTemplate();
    // A maximum of 1 means the item sits alone.
    return kind && kind->maxStackCount > 1;
}

int Item::GetMaxStackCount() {
    const ItemTemplate* kind = GetItemTemplate();
    return kind ? kind->maxStackCount : 1;
}

bool Item::CanStackWith(IStackable* other) {
    auto* item = dynamic_cast<Item*>(other);
    const ItemTemplate* kind = GetItemTemplate();
    // Likeness is the very same template object, not equal contents. The null test keeps two items
    // without templates from counting as alike.
    return kind && item && item->GetItemTemplate() == kind;
}

Actor* Item::OwnerOf(InventorySlot* slot) {
    const Inventory* inventory = slot ? slot->GetInventory() : nullptr;
    return inventory ? dynamic_cast<Actor*>(inventory->Owner()) : nullptr;
}

// Called by the slot after its list has changed. Being told the same slot again, or null while in
// no slot, does nothing, so the handling runs once per real change.
void Item::SetSlot(InventorySlot* slot) {
    if (slot) {
        if (_currentSlot.Get() == slot) return;
        // Set before OnGrabbed, whose slotted abilities are checked against the tag of the new
        // slot.
        _currentSlot = slot;
        OnGrabbed(OwnerOf(slot));
    } else {
        InventorySlot* old = _currentSlot.Get();
        if (!old) return;
        // The former owner is looked up while the slot is still known; once _currentSlot is
        // cleared there is no way back to it.
        Actor* former = OwnerOf(old);
        _currentSlot = nullptr;
        OnDropped(former);
    }
    if (Engine::VoidGameEvent* changed = _onSlotChanged.Get()) changed->Raise(this);
}

void Item::OnGrabbed(Actor* actor) {
    // Iterates over a copy because entries are erased from the real map inside the loop.
    const auto running = _runningAbilities;
    for (const auto& [record, instance] : running) {
        if (record->activationType == ItemAbilityActivationType::Manual) continue;
        auto* action = dynamic_cast<BaseActionAbility*>(instance.Get());
        // A slotted ability that already belongs to the new holder keeps its entry, and
        // TryRunItemAbilities then skips it. Unslotted ones, and slotted ones on another actor or
        // with no known owner, are cancelled and forgotten. Manual ones were passed over above.
        if (record->activationType == ItemAbilityActivationType::Slotted && action && actor &&
            static_cast<Actor*>(action->Owner()) == actor)
            continue;
        if (CharacterAbility* ability = instance.Get(); ability && ability->IsRunning()) ability->TryCancelAbility();
        _runningAbilities.erase(record);
    }
    if (actor && actor->AbilityManager()) TryRunItemAbilities(actor, ItemAbilityActivationType::Slotted);
    // A held item is hidden, not destroyed, and hangs under its holder so that it travels along
    // until it is dropped.
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
    if (actor && GetTransform()->Parent() != actor->GetTransform()) GetTransform()->SetParent(actor->GetTransform(), true);
}

void Item::OnDropped(Actor* actor) {
    // The item becomes a sibling of its former holder and is shown again. Without a holder there
    // is no place to return it to, so parent and active state are left alone.
    if (actor) {
        GetTransform()->SetParent(actor->GetTransform()->Parent(), true);
        GetGameObject()->SetActive(true);
    }
    // Unlike grabbing, dropping cancels every activation type, manual included. The entries stay
    // in the map until MonitorAbilities sees that they have stopped.
    for (const auto& [record, instance] : _runningAbilities)
        if (CharacterAbility* ability = instance.Get(); ability && ability->IsRunning()) ability->TryCancelAbility();
    // Unslotted abilities run on the item itself, as it is an actor too, and need an ability
    // manager of its own.
    if (AbilityManager()) TryRunItemAbilities(this, ItemAbilityActivationType::Unslotted);
}

void Item::OnStart() {
    Actor::OnStart();
    // An item put in a slot before its start has already been through OnGrabbed, so only a loose
    // one begins its unslotted abilities here.
    if (!IsSlotted()) TryRunItemAbilities(this, ItemAbilityActivationType::Unslotted);
}

void Item::OnDestroy() {
    // The slot keeps plain references: a destroyed item must not stay listed. It leaves without
    // its drop handling, which would show it again beside an owner that may be going too; what
    // it ran on the owner stops.
    if (InventorySlot* slot = _currentSlot.Get()) {
        // Cleared before Remove, so that the slot's SetSlot(nullptr) finds no current slot and
        // returns at once.
        _currentSlot = nullptr;
        slot->Remove(this);
    }
    for (const auto& [record, instance] : _runningAbilities)
        if (CharacterAbility* ability = instance.Get(); ability && ability->IsRunning()) ability->TryCancelAbility();
    Actor::OnDestroy();
}

// Display

void Item::OnDisplayObjectCreated(Engine::GameObject* displayObject) {
    if (_displayObject)
        Engine::Debug::LogWarning("[Item] " + GetGameObject()->GetName() + " already contains a display object; overriding...");
    // The latest object wins; the earlier one is only forgotten here, not destroyed.
    _displayObject = displayObject;
}

// Ability bookkeeping

bool Item::IsRunningAbility(ItemAbilityActivationType activationType) const {
    // An entry can outlast its ability until the next monitor pass, so both the instance and its
    // running state are tested.
    for (const auto& [record, instance] : _runningAbilities)
        if (record->activationType == activationType && instance && instance->IsRunning()) return true;
    return false;
}

bool Item::IsRunningAbility(std::string_view id) const {
    const ItemTemplate* kind = GetItemTemplate();
    const AbilityRecord* record = kind ? kind->TryGetAbilityTemplate(id) : nullptr;
    // An unknown id or a missing template is treated like a record that was not found, giving
    // false.
    auto found = record ? _runningAbilities.find(record) : _runningAbilities.end();
    return found != _runningAbilities.end() && found->second && found->second->IsRunning();
}

std::vector<CharacterAbility*> Item::GetRunningAbilities() const {
    std::vector<CharacterAbility*> list;
    GetRunningAbilities(list);
    return list;
}

int Item::GetRunningAbilities(std::vector<CharacterAbility*>& list) const {
    int added = 0;
    // Lists each instance that still exists, including one that has finished but has not been
    // cleared out yet, so the result can be longer than the set of abilities truly running.
    for (const auto& [record, instance] : _runningAbilities)
        if (CharacterAbility* ability = instance.Get()) {
            list.push_back(ability);
            ++added;
        }
    return added;
}

int Item::GetItemAbilityUses(const AbilityRecord* record) const {
    // Looks up without inserting; a record not yet used counts as 0.
    auto found = _abilityUses.find(record);
    return found == _abilityUses.end() ? 0 : found->second;
}

void Item::IncrementItemAbilityUses(const AbilityRecord* record) {
    std::int32_t& uses = _abilityUses[record];
    // Stops at the largest value, since wrapping to a negative count would make a spent ability
    // look unused.
    if (uses < INT32_MAX) ++uses;
}

void Item::ResetItemAbilityUses(const AbilityRecord* record) {
    if (auto found = _abilityUses.find(record); found != _abilityUses.end()) found->second = 0;
}

// Activation

CharacterAbilityReturnCode Item::Run(Actor* actor, const AbilityRecord* record, std::any objectArg) {
    // Callers have already checked that the actor has an ability manager and that the record is
    // not null.
    CharacterAbilityManager* manager = actor->AbilityManager();
    const std::string id = record->AbilityID();
    const CharacterAbilityDefinition* definition = record->abilityDef.Get();
    // The ability is granted the first time an actor needs it and is not taken back here, so later
    // runs find it in place.
    if (!manager->HasAbility(id) && definition) manager->GiveAbility(definition->abilityTemplate.Get());
    CharacterAbilityArgs args;
    args.source = GetGameObject();
    args.objectArg = std::move(objectArg);
    // Joins ability, actor and item names: id "glow", actor "Hero" and item "Lamp" give
    // "glow_Hero_Lamp".
    args.instanceId = Engine::format("{}_{}_{}", id, actor->GetGameObject()->GetName(), GetGameObject()->GetName());
    const CharacterAbilityRunResult result = manager->TryActivateAbility(id, args);
    // Only a successful start is recorded and costs a use; a failed attempt leaves the map and the
    // counts unchanged.
    if (result.returnCode == CharacterAbilityReturnCode::Success) {
        _runningAbilities[record] = result.ability;
        if (record->limitedUses.limitUses) IncrementItemAbilityUses(record);
        StartMonitor(actor);
    }
    return result.returnCode;
}

void Item::StartMonitor(Actor* on) {
    // One routine watches the whole map, so abilities started while it is running need no second
    // one.
    if (!_monitorAbilitiesRoutine.IsRunning()) _monitorAbilitiesRoutine = Engine::StartRoutine(on, MonitorAbilities(this));
}

bool Item::ActivateAbility(std::string_view id) { return ActivateAbility(id, std::any(static_cast<Item*>(this))); }

bool Item::ActivateAbility(std::string_view id, std::any objectArg) {
    // Manual abilities act on the holder, so an item outside an owned slot cannot start any.
    Actor* owner = OwnerOf(GetSlot());
    const ItemTemplate* kind = GetItemTemplate();
    if (!owner || !owner->AbilityManager() || !kind) return false;
    // Goes over the records instead of using TryGetAbilityTemplate, because a record with the same
    // id but another activation type must not hide the manual one.
    for (const AbilityRecord& record : kind->abilities)
        if (record.activationType == ItemAbilityActivationType::Manual && record.AbilityID() == id)
            return ActivateAbility(&record, std::move(objectArg));
    return false;
}

bool Item::ActivateAbility(const AbilityRecord* record) { return ActivateAbility(record, std::any(static_cast<Item*>(this))); }

bool Item::ActivateAbility(const AbilityRecord* record, std::any objectArg) {
    Actor* owner = OwnerOf(GetSlot());
    if (!record || !owner || !owner->AbilityManager() || record->activationType != ItemAbilityActivationType::Manual)
        return false;
    const std::string id = record->AbilityID();
    // The test is per record, so two records naming the same ability do not block each other here.
    if (auto found = _runningAbilities.find(record); found != _runningAbilities.end() && found->second &&
                                                     found->second->IsRunning()) {
        Engine::Debug::LogError("[Item] Cannot activate ability " + id +
                                " because an instance of the ItemAbilityTemplate is already running");
        return false;
    }
    // With maxUses 3, counts of 0, 1 and 2 pass and 3 is refused.
    if (record->limitedUses.limitUses && GetItemAbilityUses(record) >= record->limitedUses.maxUses) {
        Engine::Debug::LogWarning("[Item] Cannot activate ability " + id + " because its limited uses are expended");
        return false;
    }
    return Run(owner, record, std::move(objectArg)) == CharacterAbilityReturnCode::Success;
}

void Item::TryRunItemAbilities(Actor* actor, ItemAbilityActivationType activationType) {
    const ItemTemplate* kind = GetItemTemplate();
    if (!kind || kind->abilities.empty() || !actor || !actor->AbilityManager()) return;
    const InventorySlot* slot = GetSlot();
    for (const AbilityRecord& record : kind->abilities) {
        // A record still in the map is skipped, even if its ability has just ended; it can start
        // again once the entry is gone.
        if (record.activationType != activationType || _runningAbilities.count(&record)) continue;
        // Without slot tags a slotted ability runs in any slot; with them the slot's own tag must
        // match, so an item can be active in the hand and idle in the bag.
        if (activationType == ItemAbilityActivationType::Slotted && slot)
            if (const Tags::TagContainer* allowed = record.activationSlotTags.Get();
                allowed && !allowed->HasTag(slot->Tag(), Tags::TagComparisonOperation::Match))
                continue;
        const std::string id = record.AbilityID();
        if (record.limitedUses.limitUses && GetItemAbilityUses(&record) >= record.limitedUses.maxUses) {
            Engine::Debug::LogWarning("[Item] Cannot activate ability " + id + " because its limited uses are expended");
            continue;
        }
        const CharacterAbilityReturnCode code = Run(actor, &record, std::any(static_cast<Item*>(this)));
        const std::string name = actor->GetGameObject()->GetName();
        // A failure is only logged, and the loop goes on, so one refused ability does not hold
        // back the rest.
        switch (code) {
        case CharacterAbilityReturnCode::Success: break;
        case CharacterAbilityReturnCode::NotGranted:
            Engine::Debug::LogError("[Item] Slotted ability " + id + " not granted in actor " + name + " ability manager.");
            break;
        case CharacterAbilityReturnCode::AlreadyRunning:
            Engine::Debug::LogError("[Item] Slotted ability " + id + " is already running.");
            break;
        case CharacterAbilityReturnCode::InstanceNotFound:
            Engine::Debug::LogError("[Item] Cannot find instance of slotted ability " + id + " to run.");
            break;
        case CharacterAbilityReturnCode::ActivationFailed:
            Engine::Debug::LogError("[Item] Slotted ability " + id + " cannot be activated right now.");
            break;
        case CharacterAbilityReturnCode::OnCooldown:
            Engine::Debug::LogError("[Item] Slotted ability " + id + " on cooldown.");
            break;
        }
    }
}

// Holds the item weakly, because the routine is started on another actor and may wake after the
// item is gone; the loop tests this again each frame.
Engine::Routine Item::MonitorAbilities(Engine::Weak<Item> self) {
    while (self) {
        if (self->_runningAbilities.empty()) {
            // Resetting the handle lets the next StartMonitor begin a new routine.
            self->_monitorAbilitiesRoutine = {};
            co_return;
        }
        // Removes what has finished or no longer exists. If this empties the map, the routine ends
        // on its next pass, a frame later, unless something new has started by then.
        std::erase_if(self->_runningAbilities, [](const auto& entry) { return !entry.second || !entry.second->IsRunning(); });
        co_await Engine::NextFrame();
    }
}

} // namespace Veltra::Inventories
