/*
 * Limits pointer hits to the object's rectangle while the mask and its graphic are both enabled.
 */
#include "engine/ui/mask.h"

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Mask::OnCreate() { RectTransform::Ensure(GetGameObject()); }

bool Mask::MaskEnabled() const {
    const Graphic* graphic = GetComponent<Graphic>();
    return IsActiveAndEnabled() && graphic && graphic->IsEnabled();
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    // An inactive mask rejects nothing, so hits outside its rectangle still pass.
    if (!MaskEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetComponent<RectTransform>(), screenPoint, eventCamera);
}

} // namespace Engine
