/*
 * Declares the asset type for a list of counter recipes, adding no members.
 */
#pragma once

#include "engine/assets/collection.h"
#include "items/recipes/counter_recipe.h"

namespace Veltra {

class CounterRecipeCollection : public Engine::AssetType<CounterRecipeCollection, Engine::ListCollection<CounterRecipe>> {};

} // namespace Veltra
