#pragma once

// Switches on the next object of a list at each call: the first, in list order, that is not
// active in the hierarchy. One under an inactive parent therefore stays "next" for good.

#include "engine/core/component.h"

#include <vector>

namespace Veltra::Abilities {

class TurnOnNextItemInList : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::GameObject>> objectsToTurnOn;

    // Bound in the editor. Nothing happens once all are active.
    void TurnOnNext();
};

} // namespace Veltra::Abilities
