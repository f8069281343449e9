#pragma once

#include "ui/wheels/wheeled_ui_image_item.h"

namespace Veltra {

class SandwichMakerData;

// One bread or filling on a wheel of the sandwich-maker screen.
class SandwichMakerIngredient : public UI::WheeledUIImageItem {
public:
    SandwichMakerData* RepresentedData() const { return _representedData.Get(); }

    // Shows `data` at that alpha and scale, named after it; no data hides the item as a gap in
    // its wheel, named "[Empty Ingredient]".
    void SetFromIngredient(SandwichMakerData* data, float ingredientAlpha, float ingredientScale);

private:
    Engine::Weak<SandwichMakerData> _representedData;
};

} // namespace Veltra
