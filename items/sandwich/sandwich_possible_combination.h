#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/collection.h"

#include <vector>

namespace Veltra {

class SandwichMakerData;

// The breads and fillings one kind of requested sandwich is drawn from.
class SandwichPossibleCombination : public Engine::AssetType<SandwichPossibleCombination> {
public:
    std::vector<Engine::Weak<SandwichMakerData>> ValidBreads;
    std::vector<Engine::Weak<SandwichMakerData>> ValidIngredients;
    bool CanRepeatIngredient = false;

    // [bread, filling, filling, the same bread], bottom first; the two fillings differ unless
    // repeats are allowed or there is only one. Empty, with an error, when there is no bread or
    // no filling to draw from.
    std::vector<SandwichMakerData*> ChooseIngredients() const;
};

class SandwichPossibleCombinationCollection
    : public Engine::AssetType<SandwichPossibleCombinationCollection,
                               Engine::ListCollection<SandwichPossibleCombination>> {
public:
    // One combination drawn uniformly, then its ChooseIngredients; empty, with an error, when
    // the collection is empty.
    std::vector<SandwichMakerData*> GetRandomSandwichFromPossibleCollection() const;
};

} // namespace Veltra
