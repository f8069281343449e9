#pragma once

#include "engine/core/object.h"

#include <deque>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class SandwichMakerData;
class SandwichMakerIngredient;
} // namespace Veltra

namespace Veltra::UI {

struct WheeledUIPile;

// The wheel manager of the sandwich-maker screen: makes and recycles its ingredient items.
// `piles` is the screen's own list and outlives the manager.
class SandwichMakerUIHandler {
public:
    SandwichMakerUIHandler(Engine::ObjectTemplate* ingredientTemplate, std::vector<WheeledUIPile>& piles);

    // A root that carries a SandwichMakerIngredient.
    Engine::Weak<Engine::ObjectTemplate> IngredientTemplate;

    // The oldest pooled item, else a new one from the template, showing `data` at alpha and
    // scale 1; none (logged) when the template makes no ingredient item.
    SandwichMakerIngredient* GenerateAsset(SandwichMakerData* data);
    // Hidden until GenerateAsset takes it again.
    void PoolFinishedAsset(SandwichMakerIngredient* item);
    // The pile at that offset from the centre; none when there is none.
    WheeledUIPile* GetPile(int offset);

private:
    std::vector<WheeledUIPile>& _piles;
    std::deque<Engine::Weak<SandwichMakerIngredient>> _pool;
};

} // namespace Veltra::UI
