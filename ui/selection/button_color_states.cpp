/*
 * Finds a colour set by its id and copies it onto a button.
 */
#include "ui/selection/button_color_states.h"

#include "engine/ui/button.h"

namespace Veltra::UI {

// The result points into colorStates, so it must not be kept across a change to that vector.
const ButtonColorStates::ColorState* ButtonColorStates::FindColorState(const std::string& id) const {
    for (const ColorState& state : colorStates)
        if (state.stateID.Value() == id) return &state;
    return nullptr;
}

void ButtonColorStates::ApplyState(Engine::Button* button, const std::string& id) const {
    const ColorState* state = FindColorState(id);
    if (!button || !state) return;
    // Starts from the button's present block, because SetColors takes a whole block and the fields
    // not written below must go back as they were.
    Engine::ColorBlock colors = button->Colors();
    colors.normalColor = state->normalColor;
    colors.highlightedColor = state->highlightedColor;
    colors.pressedColor = state->pressedColor;
    colors.selectedColor = state->selectedColor;
    colors.disabledColor = state->disabledColor;
    button->SetColors(colors);
}

} // namespace Veltra::UI
