/*
 * Passes one ingredient's item sprite on to the picture's renderer, and does nothing when there is
 * no renderer.
 */
#include "items/sandwich/sandwich_request_ingredient.h"

#include "items/sandwich/sandwich_maker_data.h"

#include "engine/render/sprite_renderer.h"

namespace Veltra {

void SandwichRequestIngredient::SetFromIngredient(SandwichMakerData* data) {
    if (Engine::SpriteRenderer* visual = IngredientVisual.Get()) visual->SetSprite(data ? data->itemSprite.Get() : nullptr);
}

} // namespace Veltra
