/*
 * Sets each axis of a rectangle to the minimum or preferred size its content reports. The
 * horizontal and vertical layout passes each call Fit for their own axis, 0 and 1.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void ContentSizeFitter::OnCreate() { RectTransform::Ensure(GetGameObject()); }

void ContentSizeFitter::Fit(int axis) {
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rect = RectTransform::Ensure(GetGameObject());
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    const auto which = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // An axis already at the wanted size is not written again.
    if (rect->GetRect().Size()[axis] != size) rect->SetSizeWithCurrentAnchors(which, size);
}

} // namespace Engine
