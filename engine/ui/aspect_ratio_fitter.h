#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {

// Keeps its rectangle at a width-to-height ratio: one side follows the other, or the
// rectangle fits inside (or covers) its parent, centred.
class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode GetAspectMode() const { return _aspectMode; }
    void SetAspectMode(AspectMode mode) { _aspectMode = mode; }
    // Width over height; kept at 0.001 or more.
    float AspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override {}

protected:
    void OnCreate() override;

private:
    void UpdateRect();

    AspectMode _aspectMode = AspectMode::None;
    float _aspectRatio = 1.0f;
};

} // namespace Engine
