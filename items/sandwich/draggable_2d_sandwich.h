#pragma once

#include "actors/draggable_2d_object.h"

#include <vector>

namespace Veltra {

class SandwichMakerData;

// A sandwich a child can carry to a character: the stack it was made of, bottom first. The
// stack lives in memory only; the object's save does not carry it.
class Draggable2DSandwich : public Draggable2DObject {
public:
    std::vector<SandwichMakerData*> SandwichIngredientData() const;
    // Keeps a copy of `list`, entries that are not set left out.
    void SetIngredients(const std::vector<SandwichMakerData*>& list);

private:
    std::vector<Engine::Weak<SandwichMakerData>> _sandwichIngredientData;
};

} // namespace Veltra
