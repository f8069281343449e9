/*
 * Tests a screen point against four edge rectangles and joins the flags of those that hold it. A
 * point in a corner can give two: over the top and right ones while moving right, 2 | 4 = 6. Top
 * and bottom count in either direction.
 */
#include "ui/selection/edge_panning_controller.h"

#include "engine/ui/rect_transform.h"

namespace Veltra::UI {

namespace {
bool Holds(const Engine::Weak<Engine::RectTransform>& rect, Engine::Vector2 point, const Engine::Camera* camera) {
    // A missing rectangle is ruled out before the utility is asked.
    return rect && Engine::RectTransformUtility::RectangleContainsScreenPoint(rect.Get(), point, camera);
}
} // namespace

int EdgePanningController::GetPanningState(Engine::Vector2 screenPoint, bool movingRight) const {
    // A null camera stands for a canvas that is not seen through one.
    return GetPanningState(nullptr, screenPoint, movingRight);
}

int EdgePanningController::GetPanningState(const Engine::Camera* camera, Engine::Vector2 screenPoint,
                                           bool movingRight) const {
    int state = None;
    if (!movingRight && Holds(leftRect, screenPoint, camera)) state |= Left;
    if (Holds(topRect, screenPoint, camera)) state |= Top;
    if (movingRight && Holds(rightRect, screenPoint, camera)) state |= Right;
    if (Holds(bottomRect, screenPoint, camera)) state |= Bottom;
    return state;
}

} // namespace Veltra::UI
