#pragma once

// Engine-internal: what the controls that move a value along one axis (Slider, Scrollbar)
// share: their direction's axis, dragging and navigation steps.

#include <optional>

namespace Engine {
class Selectable;
class PointerEventData;
enum class MoveDirection;
} // namespace Engine

namespace Engine::internal {

// 0 for a horizontal direction, 1 for a vertical one.
template <typename Direction> int AxisOf(Direction direction) {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}
// The value grows toward the left or the bottom.
template <typename Direction> bool IsReversed(Direction direction) {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// A left-button press or drag on a control that is live and interactable.
bool MayDrag(const Selectable& control, const PointerEventData& eventData);

// The change of value a navigation move asks of a live, interactable control laid along
// `axis`: one `step` toward the move. None when the move is across the axis or a neighbour
// lies that way; the move is then the base class's to handle.
std::optional<float> MoveStep(const Selectable& control, MoveDirection move, int axis, bool reversed, float step);

} // namespace Engine::internal
