/*
 * Creates one item from a template for the spawners and settles its pose; the result is null
 * without a template or when creation fails, so callers must check it.
 */
#include "abilities/spawners/item_spawning.h"

#include "actors/drag/hoistel.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Veltra::internal {

Engine::GameObject* SpawnItem(const Engine::ObjectTemplate* itemToSpawn, Engine::Vector2 location,
                              Engine::Transform* parent) {
    if (!itemToSpawn) return nullptr;
    // Without a parent the depth is 0.
    const Engine::Vector3 position(location.x, location.y, parent ? parent->Position().z : 0);
    const Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::GameObject* made = Engine::Instantiate(itemToSpawn, position, rotation, parent);
    if (!made) return nullptr;
    if (auto* draggable = made->GetComponent<Studio::Brackwell::Hoistel::Components::Hoistel>())
        draggable->RequiresDepthUpdate = false;
    // Written again once the item exists under its parent, so its final pose does not depend on
    // how Instantiate applied the values.
    made->GetTransform()->SetPositionAndRotation(position, rotation);
    return made;
}

} // namespace Veltra::internal
