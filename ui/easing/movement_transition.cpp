/*
 * Places its object on the straight line from the closed to the open position. The value is not
 * clamped, so a curve that overshoots carries the object past either end.
 */
#include "ui/easing/movement_transition.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Veltra::UI {

void MovementTransition::SetValue(float value) {
    storedValue = value;
    const Engine::Vector3 at{closedPosition.x + (openPosition.x - closedPosition.x) * value,
                             closedPosition.y + (openPosition.y - closedPosition.y) * value,
                             closedPosition.z + (openPosition.z - closedPosition.z) * value};
    if (UseGlobal) {
        GetTransform()->SetPosition(at);
        return;
    }
    if (!_rectTransform) _rectTransform = GetComponent<Engine::RectTransform>();
    Engine::RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    rect->SetAnchoredPosition({at.x, at.y});
    // The anchored position holds only x and y, so z goes in through the local position, read
    // after that write so that its x and y are kept.
    Engine::Vector3 local = GetTransform()->LocalPosition();
    local.z = at.z;
    GetTransform()->SetLocalPosition(local);
}

} // namespace Veltra::UI
