/*
 * Answers two questions for controls that slide a value along one axis: whether a pointer may drag
 * them, and by how much a navigation move changes the value. Both answers are negative for a
 * control that is inactive or not interactable.
 */
#include "engine/ui/internal/axis_control.h"

#include "engine/ui/event_data.h"
#include "engine/ui/selectable.h"

namespace Engine::internal {

bool MayDrag(const Selectable& control, const PointerEventData& eventData) {
    return control.IsActiveAndEnabled() && control.IsInteractable() && eventData.button == InputButton::Left;
}

std::optional<float> MoveStep(const Selectable& control, MoveDirection move, int axis, bool reversed, float step) {
    if (!control.IsActiveAndEnabled() || !control.IsInteractable()) return std::nullopt;
    const bool horizontal = axis == 0;
    // With a step of 0.1 and reversed set, toward is -0.1, so a move Right returns -0.1 and Left
    // 0.1.
    const float toward = reversed ? -step : step;
    switch (move) {
    case MoveDirection::Left:
        if (horizontal && !control.FindSelectableOnLeft()) return -toward;
        break;
    case MoveDirection::Right:
        if (horizontal && !control.FindSelectableOnRight()) return toward;
        break;
    case MoveDirection::Up:
        if (!horizontal && !control.FindSelectableOnUp()) return toward;
        break;
    case MoveDirection::Down:
        if (!horizontal && !control.FindSelectableOnDown()) return -toward;
        break;
    case MoveDirection::None:
        break;
    }
    return std::nullopt;
}

} // namespace Engine::internal
