#pragma once

// What the spawners share: the choice of a spawn point, the actor a placed drag component
// carries onto a spawner, and making a new object an actor of the area.

#include "engine/core/object.h"

#include <vector>

namespace Engine {
class Component;
class GameObject;
class Transform;
} // namespace Engine

namespace Veltra {
class Actor;
class Base2DActor;
} // namespace Veltra

namespace Veltra::internal {

// A uniformly chosen entry of `spawnPoints`; none when there are none or the chosen one is gone.
Engine::Transform* PickSpawnPoint(const std::vector<Engine::Weak<Engine::Transform>>& spawnPoints);

// The actor of `source`, a drag component placed onto `target`, when `target` sits on
// `spawner`'s own object; none for anything else.
Actor* PlacedOnto(Engine::Object* source, Engine::Object* target, const Engine::Component* spawner);

// Gives `made` a plain random id and registers its actor with the current area, which then
// saves it as one of its own; returns that actor, none when it has none.
Base2DActor* JoinCurrentArea(Engine::GameObject* made);

} // namespace Veltra::internal
