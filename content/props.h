#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Farmyard::Content {

// Names of the shared assets the scenes use.
inline constexpr const char* kMainCameras = "MainCameras";

// The camera drawing a scene.
Engine::GameObject* MainCamera(Engine::Color background);
// An area's camera: the one the player moves, found through the main-camera collection.
void AreaCamera(Engine::Color background);
// A coloured box; `order` sorts it among the others.
Engine::GameObject* Band(const char* name, Engine::Transform* parent, Engine::Vector3 position, Engine::Vector2 size,
                         Engine::Color color, int order);

} // namespace Farmyard::Content
