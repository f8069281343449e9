#pragma once

#include "engine/math/vector3.h"

namespace Engine {
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Farmyard::Content {

// Where the farm's camera looks from (world y): low, so that the ground and what stands on it
// fill most of the screen.
inline constexpr float kFarmCameraY = -1.5f;

// A picture of content/art/ by name ("farm/chick"), on an object of that name under `parent`
// (none: the scene's root), its pivot at `local`, sorted by `order` among the others.
Engine::SpriteRenderer* Picture(const char* name, Engine::Transform* parent, Engine::Vector3 local, int order);

// The farm's backdrop, far to near: the sky (fixed to the camera), hills and trees
// drifting behind, a barn and a fence across the yard, and the ground, its top at y -3.
void BuildFarmScenery();

} // namespace Farmyard::Content
