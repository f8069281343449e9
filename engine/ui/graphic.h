#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"

namespace Engine {

class Camera;
class Canvas;
class Mesh;
class RectTransform;

// The colour a graphic is drawn with on top of its own: controls tint it and fades run on it,
// so the graphic's colour stays what content set.
class CanvasRenderer {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

private:
    Color _color = Color::White();
};

// Base of everything a canvas draws: a colour, whether pointers hit it, a material, and
// the fades that controls run on it. Its RectTransform is added with it when missing.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Its "_Color" tints the graphic; none draws plain.
    Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(Material* material) { _material = material; }
    CanvasRenderer& GetCanvasRenderer() { return _canvasRenderer; }
    const CanvasRenderer& GetCanvasRenderer() const { return _canvasRenderer; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Its place in the last drawing order built (higher is drawn later, over lower); -1 when not drawn.
    int Depth() const { return _depth; }

    // Fades the canvas renderer's colour to `target` over `duration` seconds (game time unless
    // `ignoreTimeScale`); 0 (or less) sets it at once. A new fade replaces a running one.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether a pointer at the screen point hits it: inside its rectangle, let through by every
    // mask and canvas group above it, and by its own hit test.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // Sizes the rectangle to the graphic's own picture, where it has one.
    virtual void SetNativeSize() {}
    // For a graphic drawn as triangles of its own rather than its rectangle: the mesh in its
    // local space, tinted by the graphic's colours and textured by the mesh's texture runs.
    virtual const Mesh* GetDrawnMesh() const { return nullptr; }

    // Engine-internal.
    // Steps a running fade; false once it has ended.
    bool AdvanceFade(float deltaTime, float unscaledDeltaTime);
    void SetDepth(int depth) { _depth = depth; }
    // Its own test of a pointer inside its rectangle (an image may test its picture's pixels).
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) const { return true; }

protected:
    void OnCreate() override;

private:
    enum class FadeMode { All, Rgb, Alpha };
    struct Fade {
        Color from, to;
        float duration = 0, elapsed = 0;
        bool ignoreTimeScale = true;
        FadeMode mode = FadeMode::All;
        bool running = false;
    };
    void ApplyFade(float t);

    Color _color = Color::White();
    bool _raycastTarget = true;
    Weak<Material> _material;
    CanvasRenderer _canvasRenderer;
    Fade _fade;
    int _depth = -1;
};

} // namespace Engine
