/*
 * A live collection of controllers, which each add themselves at creation and leave when
 * destroyed.
 */
#pragma once

#include "engine/assets/collection.h"
#include "abilities/controllers/controller.h"

namespace Veltra {

class ControllerCollection : public Engine::AssetType<ControllerCollection, Engine::LiveCollection<Controller>> {};

} // namespace Veltra
