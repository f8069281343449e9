#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {

class Canvas;

// Sets the scale factor of the root screen-space canvas beside it every frame.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _scaleMode = mode; }
    // ConstantPixelSize: the factor itself.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    // ScaleWithScreenSize: the resolution the UI was laid out for, in pixels.
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    // 0 matches the width, 1 the height, between them a blend (in log space).
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit);

    // The factor for a screen (or camera view) of this many pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;

    // Engine-internal: hands the factor to the canvas.
    void Handle(Canvas& canvas) const;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800, 600};
    float _match = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
};

} // namespace Engine
