#pragma once

#include "engine/assets/asset.h"

namespace Veltra {

// Ingredients named by actor template that make a product.
class CounterRecipe : public Engine::AssetType<CounterRecipe> {};

} // namespace Veltra
