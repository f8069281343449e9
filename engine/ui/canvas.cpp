/*
 * Finds which canvas governs an object and fits root screen-space canvases to their view. Nested
 * canvases take their render mode and camera from the root, found by climbing through enabled
 * canvases, while the sorting order climbs only to the first override. Enabling registers the
 * canvas with the UI system and fits it at once. The setters only store values, so a change shows
 * in the rectangle after the next UpdateRootRect.
 */
#include "engine/ui/canvas.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/internal/ui_system.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

// Starts at the object itself, so callers that want a canvas strictly above pass the parent
// object.
Canvas* FindCanvas(const GameObject* object) {
    for (const GameObject* at = object; at; at = at->ParentObject())
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) return canvas;
    return nullptr;
}

void Canvas::OnCreate() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable() {
    if (auto* system = internal::UISystem::Get()) system->AddCanvas(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (auto* system = internal::UISystem::Find()) system->RemoveCanvas(this);
}

void Canvas::SetPlaneDistance(float distance) {
    if (!std::isfinite(distance)) {
        Debug::LogError(format("[Canvas] plane distance must be finite, got {}", distance));
        return;
    }
    _planeDistance = distance;
}

void Canvas::SetScaleFactor(float factor) {
    // The negated comparison rejects NaN too, which would pass a plain factor <= 0 test.
    // UpdateRootRect divides by this value.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Debug::LogError(format("[Canvas] scale factor must be above 0, got {}", factor));
        return;
    }
    _scaleFactor = factor;
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogError(format("[Canvas] reference pixels per unit must be above 0, got {}", pixelsPerUnit));
        return;
    }
    _referencePixelsPerUnit = pixelsPerUnit;
}

bool Canvas::IsRootCanvas() const {
    const GameObject* object = GetGameObject();
    // Disabled canvases above don't count, so a nested canvas becomes a root while those over it
    // are disabled. One without a game object is a root as well.
    return !object || !FindCanvas(object->ParentObject());
}

Canvas* Canvas::RootCanvas() const {
    // The climb needs no null check: a canvas that is not a root has a game object and an enabled
    // canvas above it.
    const Canvas* root = this;
    while (!root->IsRootCanvas()) root = FindCanvas(root->GetGameObject()->ParentObject());
    return const_cast<Canvas*>(root);
}

int Canvas::EffectiveSortingOrder() const {
    if (IsRootCanvas() || _overrideSorting) return _sortingOrder;
    // Climbs until a root or an overriding canvas answers: a plain canvas with order 5 under a
    // root with order 2 draws at 2.
    return FindCanvas(GetGameObject()->ParentObject())->EffectiveSortingOrder();
}

bool Canvas::IsOverlay() const {
    const Canvas* root = RootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return true;
    if (root->_renderMode == RenderMode::ScreenSpaceCamera) {
        const Camera* camera = root->_worldCamera.Get();
        // A camera canvas whose camera is missing or inactive is treated as overlay.
        return !camera || !camera->IsActiveAndEnabled();
    }
    return false;
}

Camera* Canvas::EventCamera() const {
    if (IsOverlay()) return nullptr;
    const Canvas* root = RootCanvas();
    Camera* camera = root->_worldCamera.Get();
    if (camera && camera->IsActiveAndEnabled()) return camera;
    // A camera canvas without a usable camera has already left through IsOverlay, so only a
    // world-space canvas falls back to the main camera.
    return root->_renderMode == RenderMode::WorldSpace ? Camera::Main() : nullptr;
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Ensure(GetGameObject()); }

void Canvas::UpdateRootRect() {
    if (!GetGameObject() || !IsRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    RectTransform* rect = GetRectTransform();
    Transform* t = GetTransform();
    const float scale = _scaleFactor;
    Vector2 pixels{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Without a camera one world unit is one pixel, so a 1920 by 1080 screen puts the canvas
    // centre at (960, 540).
    Vector3 position{pixels.x * 0.5f, pixels.y * 0.5f, 0};
    Quaternion rotation = Quaternion::Identity();
    float worldPerUnit = scale;
    const Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.Get() : nullptr;
    if (camera && camera->IsActiveAndEnabled()) {
        const Rect view = camera->PixelRect();
        pixels = view.Size();
        position = camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
        rotation = camera->GetTransform()->Rotation();
        const Vector3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, _planeDistance});
        const Vector3 bottom = camera->ViewportToWorldPoint({0.5f, 0.0f, _planeDistance});
        // World height per pixel, times the pixels in a canvas unit. A view 1080 pixels high
        // spanning 10.8 world units at scale 2 gives 10.8 / 1080 * 2 = 0.02; the canvas is then
        // 540 units high and again covers 10.8.
        worldPerUnit = pixels.y > 0 ? Vector3::Distance(top, bottom) / pixels.y * scale : scale;
    }
    // If top and bottom coincide the result is 0, and the canvas keeps its previous rectangle
    // instead of collapsing.
    if (!std::isfinite(worldPerUnit) || !(worldPerUnit > 0)) return;
    const Vector2 size = pixels / scale;
    // Each setter from here on runs only when its value differs, so an unchanged canvas is not
    // written again before Apply.
    if (!(rect->AnchorMin() == Vector2::Zero())) rect->SetAnchorMin(Vector2::Zero());
    if (!(rect->AnchorMax() == Vector2::Zero())) rect->SetAnchorMax(Vector2::Zero());
    if (!(rect->Pivot() == Vector2(0.5f, 0.5f))) rect->SetPivot({0.5f, 0.5f});
    if (!(rect->SizeDelta() == size)) rect->SetSizeDelta(size);
    // The root's own place is driven; a parent, if any, is looked through.
    const Transform* parent = t->Parent();
    // Dividing by the parent's world scale cancels it: 0.02 under a parent scaled by 2 becomes a
    // local 0.01. An axis scaled to 0 divides by 1 instead.
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    const Vector3 localScale{worldPerUnit / (parentScale.x != 0 ? parentScale.x : 1),
                             worldPerUnit / (parentScale.y != 0 ? parentScale.y : 1),
                             worldPerUnit / (parentScale.z != 0 ? parentScale.z : 1)};
    if (!(t->LocalScale() == localScale)) t->SetLocalScale(localScale);
    if (!(t->Rotation() == rotation)) t->SetRotation(rotation);
    if (!(t->Position() == position)) t->SetPosition(position);
    rect->Apply();
}

} // namespace Engine
