/*
 * Resizes a rectangle from its own other side or from its parent's size. The horizontal layout
 * pass runs the whole of UpdateRect and the vertical pass is empty, so both axes settle in one go.
 * The setters only store values, which take effect at the next pass.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AspectRatioFitter::OnCreate() { RectTransform::Ensure(GetGameObject()); }

void AspectRatioFitter::SetAspectRatio(float ratio) {
    if (!std::isfinite(ratio)) {
        Debug::LogError(format("[AspectRatioFitter] aspect ratio must be finite, got {}", ratio));
        return;
    }
    // The floor also catches zero and negative ratios, so the divisions in UpdateRect never divide
    // by zero.
    _aspectRatio = std::max(ratio, 0.001f);
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rect = RectTransform::Ensure(GetGameObject());
    switch (_aspectMode) {
    case AspectMode::None:
        return;
    case AspectMode::HeightControlsWidth:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->GetRect().height * _aspectRatio);
        return;
    case AspectMode::WidthControlsHeight:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->GetRect().width / _aspectRatio);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const RectTransform* parent = rect->ParentRectTransform();
        if (!parent) return;
        const Vector2 parentSize = parent->GetRect().Size();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        // With stretched anchors this is the difference from the parent's size. For a 200 by 100
        // parent at ratio 1, FitInParent sets x to 100 - 200 = -100, giving 100 by 100;
        // EnvelopeParent sets y to 200 - 100 = 100, giving 200 by 200.
        Vector2 sizeDelta{0, 0};
        // Fitting inside follows the tighter side, covering the looser one.
        if ((parentSize.y * _aspectRatio < parentSize.x) != (_aspectMode == AspectMode::FitInParent))
            sizeDelta.y = parentSize.x / _aspectRatio - parentSize.y;
        else
            sizeDelta.x = parentSize.y * _aspectRatio - parentSize.x;
        rect->SetSizeDelta(sizeDelta);
        return;
    }
    }
}

} // namespace Engine
