/*
 * Shows one ingredient by setting its picture and count label and switching their game objects on
 * or off, and keeps a copy of the ingredient shown. The picture and the label are handled
 * separately, so either may be unset.
 */
#include "items/recipes/recipe_ingredient_display.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>

namespace Veltra {

void RecipeIngredientDisplay::SetIngredient(const CounterRecipe::Ingredient& ingredient) {
    _currentIngredient = ingredient;
    if (Engine::Image* picture = ingredientSpriteDisplay.Get()) {
        Engine::Sprite* sprite = nullptr;
        // The query is asked only when there is no template; a template without a preview does not
        // fall back to it.
        if (const ActorTemplate* kind = ingredient.ingredient.Get())
            sprite = kind->PreviewSprite();
        else if (const Tags::TagQuery* query = ingredient.ingredientQuery.Get())
            sprite = query->QuerySpriteRepresentation.Get();
        if (sprite)
            picture->SetSprite(sprite);
        else
            Engine::Debug::LogError("[RecipeIngredientDisplay] Asked to display an ingredient with no preview sprite");
        // Switched on again because ClearIngredient may have hidden it.
        picture->GetGameObject()->SetActive(true);
    }
    if (Engine::Text* label = ingredientCountDisplay.Get()) {
        // A count of 3 shows "x3"; a count of 1 hides the label.
        const bool shown = ingredient.count >= 2;
        if (shown) label->SetText("x" + std::to_string(ingredient.count));
        label->GetGameObject()->SetActive(shown);
    }
}

void RecipeIngredientDisplay::ClearIngredient() {
    _currentIngredient.reset();
    if (Engine::Image* picture = ingredientSpriteDisplay.Get()) picture->GetGameObject()->SetActive(false);
    if (Engine::Text* label = ingredientCountDisplay.Get()) label->GetGameObject()->SetActive(false);
}

void RecipeIngredientDisplay::SetPositionBasedOnIndex(int myIndex, int maxIndex) {
    Engine::Image* picture = ingredientSpriteDisplay.Get();
    Engine::RectTransform* rect = picture ? Engine::RectTransform::Ensure(picture->GetGameObject()) : nullptr;
    if (!rect) return;
    // With a maxIndex of 2 the indices 0, 1 and 2 land at 0, 0.5 and 1. The casts prevent integer
    // division, and the test prevents division by zero.
    const float x = maxIndex > 0 ? static_cast<float>(myIndex) / static_cast<float>(maxIndex) : 0.5f;
    rect->SetAnchorMin({x, 0.5f});
    rect->SetAnchorMax({x, 0.5f});
    rect->SetAnchoredPosition({0, 0});
}

} // namespace Veltra
