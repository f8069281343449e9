#pragma once

#include "ui/wheels/wheeled_ui_manager.h"

#include <utility>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class SandwichMakerData;
class SandwichMakerIngredient;
} // namespace Veltra

namespace Veltra::UI {

// The wheel manager of the sandwich-maker screen: makes and recycles its ingredient items.
// `piles` is the screen's own list and outlives the manager.
class SandwichMakerUIHandler final : public WheeledUIManager<SandwichMakerData, SandwichMakerIngredient> {
public:
    SandwichMakerUIHandler(Engine::ObjectTemplate* ingredientTemplate, std::vector<WheeledUIPile>& piles,
                           std::vector<std::pair<int, ItemWheel<SandwichMakerData>>> wheels = {});
    // Out of line: the manager template is complete only where its items are.
    ~SandwichMakerUIHandler() override;

    // A root that carries a SandwichMakerIngredient.
    Engine::Weak<Engine::ObjectTemplate> IngredientTemplate;

    // The oldest pooled item, else a new one from the template, showing `data` at alpha and
    // scale 1 (none: a hidden gap); none (logged) when the template makes no ingredient item.
    SandwichMakerIngredient* GenerateAsset(SandwichMakerData* data) override;
};

} // namespace Veltra::UI
