#pragma once

// Ingredients named by actor template (through its counted-inventory id) or, for the recipe
// machines, by tag query, each with a count, and the product's template. Tested against the
// game mode's counted inventory or against a list of inventory ids:
//
//     if (recipe->VerifyIngredients(*mode)) recipe->ConsumeIngredients(*mode);
//
// An id named by several ingredients is verified against their summed counts.

#include "actors/actor_template.h"
#include "core/tags/tag_query.h"
#include "engine/assets/asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veltra {

class BaseGameMode;

class CounterRecipe : public Engine::AssetType<CounterRecipe> {
public:
    struct Ingredient {
        // What is counted and matched: its inventory id.
        Engine::Weak<ActorTemplate> ingredient;
        // Used by the recipe machines when `ingredient` is not set.
        Engine::Weak<Tags::TagQuery> ingredientQuery;
        std::int32_t count = 0;

        // The template's inventory id; empty without a template.
        std::string InventoryID() const;
    };

    // Set in the editor.
    std::vector<Ingredient> _ingredients;
    std::string _displayName;
    Engine::Weak<ActorTemplate> _resultTemplate;

    const std::vector<Ingredient>& Ingredients() const { return _ingredients; }
    const std::string& DisplayName() const { return _displayName; }
    ActorTemplate* ResultTemplate() const { return _resultTemplate.Get(); }

    // Every id's stock covers the demand for it; an empty recipe passes.
    bool VerifyIngredients(const BaseGameMode& gameMode) const;
    bool VerifyIngredients(const std::vector<std::string>& inventoryIds) const;
    // Takes each ingredient's count out of its stock, within the inventory template's bounds; an
    // ingredient whose stock is short is skipped and nothing else is undone. Verify first.
    void ConsumeIngredients(BaseGameMode& gameMode) const;
    // Removes every entry equal to an ingredient's id (all of them, not only its count).
    void ConsumeIngredients(std::vector<std::string>& inventoryIds) const;
};

} // namespace Veltra
