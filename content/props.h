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
// Half the world units the cameras show from the screen's bottom to its top.
inline constexpr float kCameraSize = 5;

// The camera drawing a scene.
Engine::GameObject* MainCamera(Engine::Color background);
// An area's camera: the one the player moves, found through the main-camera collection; its
// centre `height` world units up.
void AreaCamera(Engine::Color background, float height = 0);

} // namespace Farmyard::Content
