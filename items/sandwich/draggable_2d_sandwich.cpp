#include "items/sandwich/draggable_2d_sandwich.h"

#include "items/sandwich/sandwich_maker_data.h"

namespace Veltra {

std::vector<SandwichMakerData*> Draggable2DSandwich::SandwichIngredientData() const {
    std::vector<SandwichMakerData*> list;
    for (const auto& entry : _sandwichIngredientData)
        if (SandwichMakerData* data = entry.Get()) list.push_back(data);
    return list;
}

void Draggable2DSandwich::SetIngredients(const std::vector<SandwichMakerData*>& list) {
    _sandwichIngredientData.clear();
    for (SandwichMakerData* entry : list)
        if (entry) _sandwichIngredientData.emplace_back(entry);
}

} // namespace Veltra
