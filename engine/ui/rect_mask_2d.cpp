/*
 * Limits pointer hits to the object's own rectangle, or lets every point through while the
 * component is disabled or inactive.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"

namespace Engine {

void RectMask2D::OnCreate() { RectTransform::Ensure(GetGameObject()); }

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetComponent<RectTransform>(), screenPoint, eventCamera);
}

} // namespace Engine
