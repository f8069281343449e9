/*
 * Runs the interactions between an actor and items as coroutines. Grabbing, stack grabbing and
 * equipping share one template that starts the interaction, waits a frame, calls a plain work
 * function and ends the interaction. The work functions find the item or stack through the
 * interaction's owner, and the bag or controller through the actor. Both sides are held by weak
 * handles, because either may be destroyed during the wait. Spawning has a coroutine of its own
 * that makes the item and places it without waiting.
 */
#include "items/inventory/item_interactions.h"

#include "actors/actor.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "items/inventory/inventory_controller.h"
#include "items/inventory/item.h"
#include "items/inventory/item_stack.h"

namespace Veltra::Inventories {

namespace {

// Null for a missing actor, controller or inventory alike, so callers test just the result.
Inventory* BagOf(Actor* actor) {
    const InventoryController* controller = actor ? actor->GetComponent<InventoryController>() : nullptr;
    return controller ? controller->GetInventory() : nullptr;
}

// The returned reference points into the caller's cache, so that string must outlive its use; each
// interaction passes its own member. The qualified call to the base version matters: a virtual
// call would land in the override that called this and recurse without end.
const std::string& Named(std::string& cache, const ActorInteraction& interaction) {
    const Actor* owner = interaction.Owner();
    cache = interaction.ActorInteraction::DefaultDisplayName() + " " + (owner ? owner->DisplayName() : std::string());
    return cache;
}

// Start, the work one frame later, end: what every item interaction does.
template <typename Work>
Engine::Routine Interact(Engine::Weak<ActorInteraction> self, Engine::Weak<Actor> actor, Work work) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    co_await Engine::NextFrame();
    if (!self) co_return;
    // An actor that vanished during the frame skips the work, but the interaction is still ended,
    // with a null actor.
    if (actor) work(self.Get(), actor.Get());
    // Tested again because the work may take the interaction with it: GrabStack destroys the
    // object of the interaction's owner.
    if (self) self->EndInteraction(actor.Get());
}

void Grab(ActorInteraction* self, Actor* actor) {
    auto* item = dynamic_cast<Item*>(self->Owner());
    // A full bag leaves the item in the world.
    if (Inventory* bag = BagOf(actor); bag && item) bag->PlaceInFirstOpenSlot(item, true);
}

void GrabStack(ActorInteraction* self, Actor* actor) {
    auto* stack = dynamic_cast<ItemStack*>(self->Owner());
    Inventory* bag = BagOf(actor);
    // Without a bag nothing is taken, so nothing may be lost with the stack.
    if (!stack || !bag) return;
    while (stack->StackCount() > 0) {
        Item* item = stack->Pop();
        // Pop can return null while the count is still above zero, when the first entry is no
        // Item; without this exit the loop would not end.
        if (!item) break;
        // What finds no slot stays in the world beside the stack.
        bag->PlaceInFirstOpenSlot(item, true);
    }
    // Pop has already moved the items it returned out from under the stack, so they are not
    // destroyed as its children.
    Engine::Object::Destroy(stack->GetGameObject());
}

void EquipItem(ActorInteraction* self, Actor* actor) {
    auto* item = dynamic_cast<Item*>(self->Owner());
    auto* controller = actor->GetComponent<InventoryController>();
    const ItemTemplate* kind = item ? item->GetItemTemplate() : nullptr;
    if (!controller || !kind) return;
    // Asked again although CanInteract asked before, since the slots may have changed in between.
    // The secondary tag is tried only when the preferred one is refused.
    if (controller->CanEquip(kind->preferredSlotTag.Get(), item))
        controller->Equip(kind->preferredSlotTag.Get(), item);
    else if (controller->CanEquip(kind->secondarySlotTag.Get(), item))
        controller->Equip(kind->secondarySlotTag.Get(), item);
}

} // namespace

const std::string& ItemGrabInteraction::DefaultDisplayName() const { return Named(_displayName, *this); }

Engine::Routine ItemGrabInteraction::InteractionRoutine(Engine::Weak<Actor> actor) {
    return Interact(Engine::Weak<ActorInteraction>(this), actor, Grab);
}

const std::string& ItemStackGrabInteraction::DefaultDisplayName() const { return Named(_displayName, *this); }

Engine::Routine ItemStackGrabInteraction::InteractionRoutine(Engine::Weak<Actor> actor) {
    return Interact(Engine::Weak<ActorInteraction>(this), actor, GrabStack);
}

const std::string& ItemEquipInteraction::DefaultDisplayName() const { return Named(_displayName, *this); }

bool ItemEquipInteraction::CanInteract(Actor* actor) {
    auto* item = dynamic_cast<Item*>(Owner());
    const ItemTemplate* kind = item ? item->GetItemTemplate() : nullptr;
    const InventoryController* controller = actor ? actor->GetComponent<InventoryController>() : nullptr;
    return kind && controller &&
           (controller->CanEquip(kind->preferredSlotTag.Get(), item) || controller->CanEquip(kind->secondarySlotTag.Get(), item));
}

Engine::Routine ItemEquipInteraction::InteractionRoutine(Engine::Weak<Actor> actor) {
    return Interact(Engine::Weak<ActorInteraction>(this), actor, EquipItem);
}

Engine::Routine SpawnItemInInventoryInteraction::InteractionRoutine(Engine::Weak<Actor> actor) {
    return Spawn(this, actor);
}

Engine::Routine SpawnItemInInventoryInteraction::Spawn(Engine::Weak<SpawnItemInInventoryInteraction> self,
                                                       Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // Without a bag or a template nothing is made, yet the interaction still starts and ends.
    if (Inventory* bag = BagOf(actor.Get()); bag && self->_itemTemplate) {
        Engine::GameObject* made = Engine::Instantiate(self->_itemTemplate.Get());
        // No slot: the new item stays where it was made.
        if (auto* item = made ? made->GetComponent<Item>() : nullptr) bag->PlaceInFirstOpenSlot(item, true);
    }
    if (self) self->EndInteraction(actor.Get());
}

} // namespace Veltra::Inventories
