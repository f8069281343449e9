/*
 * Draws a random sandwich in two steps: the collection picks one of its combinations, and that
 * combination picks a bread and two fillings from its own lists. Either step logs an error and
 * returns an empty list when it has nothing to draw from, so a caller has to test for empty before
 * it uses the result.
 */
#include "items/sandwich/sandwich_possible_combination.h"

#include "items/sandwich/sandwich_maker_data.h"

#include "engine/assets/random.h"
#include "engine/core/log.h"

namespace Veltra {

std::vector<SandwichMakerData*> SandwichPossibleCombination::ChooseIngredients() const {
    if (ValidBreads.empty() || ValidIngredients.empty()) {
        Engine::Debug::LogError("[SandwichPossibleCombination] " + GetName() +
                                " has no bread or no ingredient to choose from");
        return {};
    }
    const int breads = static_cast<int>(ValidBreads.size());
    const int ingredients = static_cast<int>(ValidIngredients.size());
    const int b = Engine::Random::Range(0, breads);
    const int i1 = Engine::Random::Range(0, ingredients);
    int i2 = Engine::Random::Range(0, ingredients);
    // Redraws the second filling until its position in the list differs from the first. The size
    // test matters: with a single filling the loop would never end.
    if (!CanRepeatIngredient && ingredients > 1)
        while (i2 == i1) i2 = Engine::Random::Range(0, ingredients);
    SandwichMakerData* bread = ValidBreads[static_cast<std::size_t>(b)].Get();
    // The one bread pointer is used at both ends, so top and bottom are the same asset.
    return {bread, ValidIngredients[static_cast<std::size_t>(i1)].Get(),
            ValidIngredients[static_cast<std::size_t>(i2)].Get(), bread};
}

std::vector<SandwichMakerData*> SandwichPossibleCombinationCollection::GetRandomSandwichFromPossibleCollection() const {
    const std::vector<SandwichPossibleCombination*> combinations = Items();
    if (combinations.empty()) {
        Engine::Debug::LogError("[SandwichPossibleCombinationCollection] " + GetName() + " holds no combination");
        return {};
    }
    const int pick = Engine::Random::Range(0, static_cast<int>(combinations.size()));
    return combinations[static_cast<std::size_t>(pick)]->ChooseIngredients();
}

} // namespace Veltra
