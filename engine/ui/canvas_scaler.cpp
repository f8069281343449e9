/*
 * Works out a scale factor from the view size and pushes it, with the reference pixels per unit,
 * into a canvas. The setters keep only valid values, and the canvas sees them at the next Handle.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

#include <cmath>

namespace Engine {

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) {
        Debug::LogError(format("[CanvasScaler] scale factor must be above 0, got {}", factor));
        return;
    }
    _scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // Both sides must be above 0 because ComputeScaleFactor divides by them and takes logarithms
    // of the results.
    if (!(resolution.x > 0) || !(resolution.y > 0) || !std::isfinite(resolution.x) || !std::isfinite(resolution.y)) {
        Debug::LogError(format("[CanvasScaler] reference resolution must be above 0, got {}", resolution.ToString()));
        return;
    }
    _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (!std::isfinite(match)) {
        Debug::LogError(format("[CanvasScaler] match must be finite, got {}", match));
        return;
    }
    _match = Mathf::Clamp01(match);
}

void CanvasScaler::SetReferencePixelsPerUnit(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogError(format("[CanvasScaler] reference pixels per unit must be above 0, got {}", pixelsPerUnit));
        return;
    }
    _referencePixelsPerUnit = pixelsPerUnit;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    // A minimised window has no size to scale to.
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return 1.0f;
    // Blending logarithms lets doubling and halving cancel out. With an 800 by 600 reference, a
    // 1600 by 300 screen gives 1 and -1: match 0 yields factor 2, match 1 yields 0.5, and match
    // 0.5 yields 2^0 = 1, where a plain average would give 1.25.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, _match));
}

void CanvasScaler::Handle(Canvas& canvas) const {
    // Nested and world-space canvases are left alone, as UpdateRootRect doesn't fit them either.
    if (!canvas.IsRootCanvas() || canvas.GetRenderMode() == RenderMode::WorldSpace) return;
    Vector2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // EventCamera is null for overlay, including a camera canvas without a usable camera, so those
    // keep the screen size.
    if (const Camera* camera = canvas.EventCamera()) size = camera->PixelRect().Size();
    const float factor = ComputeScaleFactor(size);
    // A factor that overflowed or fell to 0 is dropped, leaving the canvas with its last one.
    if (factor > 0 && std::isfinite(factor) && canvas.ScaleFactor() != factor) canvas.SetScaleFactor(factor);
    if (canvas.ReferencePixelsPerUnit() != _referencePixelsPerUnit)
        canvas.SetReferencePixelsPerUnit(_referencePixelsPerUnit);
}

} // namespace Engine
