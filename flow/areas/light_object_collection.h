/*
 * Gives light objects the shared list they join and leave by themselves.
 */
#pragma once

#include "engine/assets/collection.h"
#include "flow/areas/light_object.h"

namespace Veltra {

class LightObjectCollection : public Engine::AssetType<LightObjectCollection, Engine::ListCollection<LightObject>> {};

} // namespace Veltra
