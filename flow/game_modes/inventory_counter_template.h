#pragma once

#include "engine/assets/asset.h"

namespace Veltra {

// Bounds per inventory id for the counted inventory.
class InventoryCounterTemplate : public Engine::AssetType<InventoryCounterTemplate> {};

} // namespace Veltra
