#pragma once

// One ingredient of the recipe a machine shows: its picture, spread along the display's row by
// its index, and "x" with its count from 2 up.
//
//     display->SetIngredient(recipe->Ingredients()[i]);
//     display->SetPositionBasedOnIndex(i, count - 1);   // 0 of 0: centred

#include "engine/core/component.h"
#include "items/recipes/counter_recipe.h"

#include <optional>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Veltra {

class RecipeIngredientDisplay : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Image> ingredientSpriteDisplay;
    // A world-space text.
    Engine::Weak<Engine::Text> ingredientCountDisplay;

    const std::optional<CounterRecipe::Ingredient>& CurrentIngredient() const { return _currentIngredient; }

    // The template's preview, else the query's picture; without either the old picture stays.
    void SetIngredient(const CounterRecipe::Ingredient& ingredient);
    void ClearIngredient();
    // Anchors the picture at x = myIndex / maxIndex of its parent's width (0.5 for a maxIndex of 0).
    void SetPositionBasedOnIndex(int myIndex, int maxIndex);

private:
    std::optional<CounterRecipe::Ingredient> _currentIngredient;
};

} // namespace Veltra
