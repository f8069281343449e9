#include "ui/selection/edge_panning_controller.h"

#include "engine/ui/rect_transform.h"

namespace Veltra::UI {

namespace {
bool Holds(const Engine::Weak<Engine::RectTransform>& rect, Engine::Vector2 point) {
    return rect && Engine::RectTransformUtility::RectangleContainsScreenPoint(rect.Get(), point);
}
} // namespace

int EdgePanningController::GetPanningState(Engine::Vector2 screenPoint, bool movingRight) const {
    int state = None;
    if (!movingRight && Holds(_left, screenPoint)) state |= Left;
    if (Holds(_top, screenPoint)) state |= Top;
    if (movingRight && Holds(_right, screenPoint)) state |= Right;
    if (Holds(_bottom, screenPoint)) state |= Bottom;
    return state;
}

} // namespace Veltra::UI
