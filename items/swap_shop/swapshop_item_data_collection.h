/*
 * Gives the generic list collection its own asset type for swap shop offers.
 */
#pragma once

#include "engine/assets/collection.h"
#include "items/swap_shop/swapshop_item_data.h"

namespace Veltra {

class SwapshopItemDataCollection
    : public Engine::AssetType<SwapshopItemDataCollection, Engine::ListCollection<SwapshopItemData>> {};

} // namespace Veltra
