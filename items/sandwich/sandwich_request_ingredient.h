#pragma once

#include "engine/core/component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Veltra {

class SandwichMakerData;

// One picture of the stack a request bubble shows.
class SandwichRequestIngredient : public Engine::Component {
public:
    Engine::Weak<Engine::SpriteRenderer> IngredientVisual;

    // Shows the ingredient's item sprite; none clears the picture.
    void SetFromIngredient(SandwichMakerData* data);
};

} // namespace Veltra
