#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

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
// Something to drag: it follows the finger or the mouse by itself and lands on whatever takes
// it; let go elsewhere, it slides back to where the scene put it, or with `slidesBack` false
// stays where it was let go.
Studio::Brackwell::Hoistel::Components::Hoistel* Draggable(const char* name, Engine::Vector3 at, Engine::Vector2 size,
                                                           Engine::Color color, bool slidesBack = true);
// What a dragged thing may be put on.
void DropTarget(const char* name, Engine::Vector3 at, Engine::Vector2 size, Engine::Color color);

} // namespace Farmyard::Content
