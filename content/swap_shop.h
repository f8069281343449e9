#pragma once

#include "engine/assets/addressables.h"

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// Fixed once: the shop's save chunk is named after it.
inline const Engine::AssetReference kSwapShopScene{"e4b7a2d9-3c61-4f08-9a5e-71d2c8b6f034", "scenes/swap_shop"};
inline constexpr const char* kSwapShopSceneName = "SwapShop";

// The shop's offers, priced in the game mode's carrots, and its locked scarecrow.
void RegisterSwapShopAssets();
// The swap-shop scene: two shelves of offers with their prices and a locked character on a
// holder. The S key goes back to the farm.
void RegisterSwapShopScene();
// The S key on the farm goes to the shop (saving the farm first), until the menus lead there.
void AddSwapShopKey(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
