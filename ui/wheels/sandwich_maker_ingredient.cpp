/*
 * Dresses a pooled or new wheel item as one ingredient, or turns it into an inactive gap when
 * there is none.
 */
#include "ui/wheels/sandwich_maker_ingredient.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "items/sandwich/sandwich_maker_data.h"

namespace Veltra {

void SandwichMakerIngredient::SetFromIngredient(SandwichMakerData* data, float ingredientAlpha, float ingredientScale) {
    // Stored before the branch, so a reused item that becomes a gap no longer reports its former
    // ingredient.
    _representedData = data;
    Engine::GameObject* object = GetGameObject();
    if (!data) {
        object->SetName("[Empty Ingredient]");
        object->SetActive(false);
        return;
    }
    if (Engine::Image* image = Renderer.Get()) image->SetSprite(data->uiIngredientSprite.Get());
    object->SetActive(true);
    SetScale(ingredientScale);
    SetAlpha(ingredientAlpha);
    object->SetName(data->displayName);
}

} // namespace Veltra
