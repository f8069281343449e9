/*
 * Tests whether a stock covers a recipe and takes the ingredients out of it, for the game mode's
 * counted inventory and for a plain list of ids. Both tests compare the stock with demand summed
 * per id, while consuming goes through the ingredients one by one.
 */
#include "items/recipes/counter_recipe.h"

#include "flow/game_modes/base_game_mode.h"

#include <algorithm>
#include <map>

namespace Veltra {

namespace {

// Summed counts per inventory id, in id order; a negative count asks for nothing.
std::map<std::string, std::int64_t> DemandById(const std::vector<CounterRecipe::Ingredient>& ingredients) {
    // Two ingredients of the same id with counts 2 and 1 give a demand of 3, so a stock of 2 fails
    // although it covers either one alone. The sums are 64-bit, so large counts do not overflow.
    std::map<std::string, std::int64_t> demand;
    for (const CounterRecipe::Ingredient& ingredient : ingredients)
        demand[ingredient.InventoryID()] += std::max<std::int32_t>(ingredient.count, 0);
    return demand;
}

} // namespace

std::string CounterRecipe::Ingredient::InventoryID() const {
    const ActorTemplate* kind = ingredient.Get();
    return kind ? kind->InventoryID().Value() : std::string();
}

bool CounterRecipe::VerifyIngredients(const BaseGameMode& gameMode) const {
    for (const auto& [id, needed] : DemandById(_ingredients))
        if (gameMode.GetInventoryStat(id, 0) < needed) return false;
    return true;
}

bool CounterRecipe::VerifyIngredients(const std::vector<std::string>& inventoryIds) const {
    for (const auto& [id, needed] : DemandById(_ingredients))
        if (std::count(inventoryIds.begin(), inventoryIds.end(), id) < needed) return false;
    return true;
}

void CounterRecipe::ConsumeIngredients(BaseGameMode& gameMode) const {
    for (const Ingredient& ingredient : _ingredients) {
        const std::string id = ingredient.InventoryID();
        // Read anew for each ingredient, so a repeated id sees the stock already reduced.
        const std::int32_t held = gameMode.GetInventoryStat(id, 0);
        if (held < ingredient.count) continue;
        gameMode.SetInventoryStat(id, held - ingredient.count, false);
    }
}

void CounterRecipe::ConsumeIngredients(std::vector<std::string>& inventoryIds) const {
    for (const Ingredient& ingredient : _ingredients) std::erase(inventoryIds, ingredient.InventoryID());
}

} // namespace Veltra
