/*
 * Supplies the generic wheel manager with ingredient items and with the animation handler that
 * moves them.
 */
#include "ui/wheels/sandwich_maker_ui_handler.h"

#include "engine/assets/object_template.h"
#include "ui/wheels/sandwich_maker_ingredient.h"
#include "ui/wheels/wheeled_ui_animation_handler.h"

namespace Veltra::UI {

SandwichMakerUIHandler::SandwichMakerUIHandler(Engine::ObjectTemplate* ingredientTemplate,
                                               std::vector<WheeledUIPile>& piles,
                                               std::vector<std::pair<int, ItemWheel<SandwichMakerData>>> wheels)
    : WheeledUIManager(piles, std::move(wheels)), IngredientTemplate(ingredientTemplate) {
    // The handler keeps a reference to this manager, so it is made in the body, once the base has
    // its piles and wheels.
    AnimationHandler = std::make_unique<WheeledUIAnimationHandler>(*this);
}

SandwichMakerUIHandler::~SandwichMakerUIHandler() = default;

SandwichMakerIngredient* SandwichMakerUIHandler::GenerateAsset(SandwichMakerData* data) {
    SandwichMakerIngredient* item = PooledOrNewItem(IngredientTemplate.Get(), "SandwichMakerUIHandler");
    // Null here means that no item could be made; null `data` still returns an item, but an
    // inactive one.
    if (!item) return nullptr;
    item->SetFromIngredient(data, 1, 1);
    return item;
}

} // namespace Veltra::UI
