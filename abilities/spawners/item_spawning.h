#pragma once

#include "engine/math/vector2.h"

namespace Engine {
class GameObject;
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Veltra::internal {

// The item made from `itemToSpawn` at `location`, at the depth of and under `parent`, with no
// rotation, its drag component told not to fix its depth; none without a template.
Engine::GameObject* SpawnItem(const Engine::ObjectTemplate* itemToSpawn, Engine::Vector2 location,
                              Engine::Transform* parent);

} // namespace Veltra::internal
