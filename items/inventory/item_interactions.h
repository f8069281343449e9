#pragma once

// The interactions that connect items to the world: the interacting actor's bag takes the item
// (grab) or a whole stack (stack grab), the item is equipped (equip), or a new item is made in
// the target's bag (spawn). Each works one frame after it starts.

#include "abilities/interactions/actor_interaction.h"

namespace Engine {
class ObjectTemplate;
}

namespace Veltra::Inventories {

class ItemGrabInteraction : public ActorInteraction {
public:
    const std::string& DefaultDisplayName() const override;
    bool CanInteract(Actor*) override { return true; }

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    mutable std::string _displayName;
};

class ItemStackGrabInteraction : public ActorInteraction {
public:
    const std::string& DefaultDisplayName() const override;
    bool CanInteract(Actor*) override { return true; }

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    mutable std::string _displayName;
};

class ItemEquipInteraction : public ActorInteraction {
public:
    const std::string& DefaultDisplayName() const override;
    bool CanInteract(Actor* actor) override;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    mutable std::string _displayName;
};

class SpawnItemInInventoryInteraction : public ActorInteraction {
public:
    // Set in the editor: an item's template.
    Engine::Weak<Engine::ObjectTemplate> _itemTemplate;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Spawn(Engine::Weak<SpawnItemInInventoryInteraction> self, Engine::Weak<Actor> actor);
};

} // namespace Veltra::Inventories
