#pragma once

#include "engine/assets/value_reference.h"
#include "engine/core/component.h"
#include "engine/math/color.h"

#include <vector>

namespace Engine {
class Button;
}

namespace Veltra::UI {

// Named colour sets for a button: code switches a button between them by id.
class ButtonColorStates : public Engine::Component {
public:
    struct ColorState {
        Engine::StringReference stateID;
        Engine::Color normalColor{1, 1, 1, 1};
        Engine::Color highlightedColor{1, 1, 1, 1};
        Engine::Color pressedColor{1, 1, 1, 1};
        Engine::Color selectedColor{1, 1, 1, 1};
        Engine::Color disabledColor{1, 1, 1, 1};
    };

    // Set in the editor.
    std::vector<ColorState> colorStates;

    // The first state whose id equals `id` exactly; none when no state has it.
    const ColorState* FindColorState(const std::string& id) const;
    // Gives the button the five colours of that state, keeping its multiplier and fade; an
    // unknown id or no button changes nothing.
    void ApplyState(Engine::Button* button, const std::string& id) const;
};

} // namespace Veltra::UI
