/*
 * Decides from tags whether a set of items fulfils a recipe and whether one more item is still
 * useful. Verification counts the matches for each ingredient independently, whereas
 * NeedsIngredient works down a local list of open counts and then tries the new item against what
 * is left.
 */
#include "items/recipes/tag_recipe.h"

#include "core/tags/i_tag_container_storage.h"
#include "core/tags/tag_container.h"
#include "engine/core/log.h"

#include <algorithm>
#include <utility>

namespace Veltra {

namespace {

bool Matches(const Tags::TagQuery* query, const Tags::TagContainer* tags) { return query && query->Match(tags); }

} // namespace

std::int32_t TagRecipe::GetIngredientCount() const {
    // Summed in 64 bits and clamped, so large counts cannot wrap around.
    std::int64_t total = 0;
    for (const Ingredient& ingredient : _ingredients) total += ingredient.count;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

std::int32_t TagRecipe::GetTaggedCount(const std::vector<Tags::ITagContainerStorage*>& items, const Tags::TagQuery* query) {
    std::int32_t count = 0;
    for (Tags::ITagContainerStorage* item : items)
        if (item && Matches(query, item->GetTagContainer())) ++count;
    return count;
}

bool TagRecipe::VerifyIngredients(const std::vector<Tags::ITagContainerStorage*>& items, bool matchExactNumber) const {
    // For counts 1 and 1, a single item matching both queries passes the loop below, but fails
    // here when the exact number is asked for, since 1 is not 2.
    if (matchExactNumber && static_cast<std::int64_t>(items.size()) != GetIngredientCount()) return false;
    for (const Ingredient& ingredient : _ingredients)
        if (GetTaggedCount(items, ingredient.query.Get()) < ingredient.count) return false;
    return true;
}

bool TagRecipe::NeedsIngredient(const Tags::TagContainer* newItem,
                                const std::vector<Tags::ITagContainerStorage*>& existingItems) const {
    // A working copy, so the recipe's own counts stay untouched.
    std::vector<std::pair<const Tags::TagQuery*, std::int32_t>> open;
    open.reserve(_ingredients.size());
    for (const Ingredient& ingredient : _ingredients) open.emplace_back(ingredient.query.Get(), ingredient.count);
    for (Tags::ITagContainerStorage* item : existingItems) {
        const Tags::TagContainer* tags = item ? item->GetTagContainer() : nullptr;
        if (!tags) continue;
        for (auto& [query, count] : open)
            if (Matches(query, tags)) --count;
        // Filled entries are dropped after each tagged item. With a count of 2, two matching items
        // close the entry and a third finds nothing open.
        std::erase_if(open, [](const auto& entry) { return entry.second <= 0; });
    }
    for (const auto& [query, count] : open)
        if (Matches(query, newItem)) {
            Engine::Debug::Log("[TagRecipe] Ingredient is necessary to complete recipe.");
            return true;
        }
    Engine::Debug::Log("[TagRecipe] Ingredient is not necessary to complete recipe.");
    return false;
}

} // namespace Veltra
