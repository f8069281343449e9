/*
 * Defines the asset type through which main cameras are found.
 */
#pragma once

#include "engine/assets/collection.h"
#include "flow/camera/main_camera.h"

namespace Veltra {

class MainCameraCollection : public Engine::AssetType<MainCameraCollection, Engine::LiveCollection<MainCamera>> {};

} // namespace Veltra
