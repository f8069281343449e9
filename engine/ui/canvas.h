#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas in a screen-space mode drives its own RectTransform to
// cover the screen (overlay) or its camera's view at planeDistance (camera); a world-space
// canvas stays where it is put. Canvases draw over the world: camera and world canvases first,
// then overlay ones, each group by sorting order, then in hierarchy order within a canvas.
// A canvas under another one draws with it unless it overrides the sorting.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // The camera of a ScreenSpaceCamera canvas (it falls back to overlay without one), and the
    // event camera of a world-space one (the main camera without one).
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    // World units in front of the camera (ScreenSpaceCamera).
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);
    // Higher draws later, over lower.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // A nested canvas sorts on its own with its own sorting order.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { _overrideSorting = overrideSorting; }
    // Canvas units per screen pixel divisor: 2 draws everything twice as large. A canvas scaler
    // beside it sets this every frame.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    // Sprite pixels per canvas unit at a sprite's own pixels-per-unit of 100.
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit);

    bool IsRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* RootCanvas() const;
    // The sorting order this canvas draws with: its own when root or overriding, else its parent's.
    int EffectiveSortingOrder() const;
    // Whether it draws in screen pixels without a camera.
    bool IsOverlay() const;
    // The camera that turns screen points into this canvas's space; none for overlay.
    Camera* EventCamera() const;
    RectTransform* GetRectTransform() const;

    // Engine-internal: fits a root screen-space canvas to the screen or its camera's view.
    void UpdateRootRect();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Weak<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
};

// Found on the nearest enabled canvas above an object (or on it); none outside any canvas.
Canvas* FindCanvas(const GameObject* object);

} // namespace Engine
