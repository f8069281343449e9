/*
 * Gives areas the live collection that Area joins on creation and leaves on destruction.
 */
#pragma once

#include "engine/assets/collection.h"
#include "flow/areas/area.h"

namespace Veltra {

class AreaCollection : public Engine::AssetType<AreaCollection, Engine::LiveCollection<Area>> {};

} // namespace Veltra
