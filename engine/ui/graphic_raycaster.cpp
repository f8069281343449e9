/*
 * Turns a pointer position into a list of hit graphics, topmost first, and gives the priorities by
 * which raycasters are ranked. Raycasters join the UI system when enabled and leave it when
 * disabled. A raycast reads the system's draw list backwards, drops entries by flags, rectangle
 * and camera plane, and leaves masks and groups to Graphic::Raycast. Overlay canvases have no
 * depth along a ray, so their hits keep distance 0.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_system.h"
#include "engine/ui/rect_transform.h"

#include <climits>
#include <cmath>

namespace Engine {

void BaseRaycaster::OnEnable() {
    if (auto* system = internal::UISystem::Get()) system->AddRaycaster(this);
}

void BaseRaycaster::OnDisable() {
    if (auto* system = internal::UISystem::Find()) system->RemoveRaycaster(this);
}

// The lowest int ranks a raycaster without a priority of its own behind those that give one.
int BaseRaycaster::SortOrderPriority() const { return INT_MIN; }

int BaseRaycaster::RenderOrderPriority() const { return INT_MIN; }

void GraphicRaycaster::OnCreate() { RectTransform::Ensure(GetGameObject()); }

Canvas* GraphicRaycaster::GetCanvas() const { return GetGameObject() ? GetComponent<Canvas>() : nullptr; }

Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    // Only overlay canvases compete by sorting order here; the rest keep the lowest priority, as
    // they do for render order.
    return canvas && canvas->IsOverlay() ? canvas->EffectiveSortingOrder() : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsOverlay() ? 0 : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const internal::UISystem* system = internal::UISystem::Find();
    if (!system || !IsActiveAndEnabled() || !GetCanvas()) return;
    const Vector2 position = eventData.position;
    // NaN would slip through the viewport test below, since its comparisons would all be false.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    const Camera* camera = EventCamera();
    Ray ray;
    if (camera) {
        const Vector3 viewport = camera->ScreenToViewportPoint({position.x, position.y, 0});
        // The viewport runs from 0 to 1 on both axes, edges included; a pointer outside the
        // camera's view hits nothing.
        if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;
        ray = camera->ScreenPointToRay({position.x, position.y, 0});
    }
    // The drawing order, last drawn first: the topmost hit leads.
    const auto& list = system->DrawList();
    // The index is unsigned, so it is tested before it is lowered: three entries are visited as 2,
    // 1, 0.
    for (std::size_t i = list.size(); i-- > 0;) {
        const internal::UIDrawEntry& entry = list[i];
        // The list also holds entries that belong to other raycasters.
        if (entry.raycaster.Get() != this) continue;
        const Graphic* graphic = entry.graphic.Get();
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget() || graphic->Depth() < 0) continue;
        const RectTransform* rect = graphic->GetComponent<RectTransform>();
        if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, position, camera)) continue;
        float distance = 0;
        Vector3 world{position.x, position.y, graphic->GetTransform()->Position().z};
        if (camera) {
            const Transform* t = graphic->GetTransform();
            const Vector3 facing = t->Forward();
            // A graphic seen from the front faces the same way as the camera, giving a positive
            // dot product; edge-on counts as reversed.
            if (_ignoreReversedGraphics && Vector3::Dot(camera->GetTransform()->Forward(), facing) <= 0) continue;
            const float along = Vector3::Dot(facing, ray.direction);
            // A ray almost parallel to the graphic's plane would divide by nearly zero.
            if (std::fabs(along) < 1e-6f) continue;
            // Ray and plane intersection: a plane 10 units off along its normal, met at a dot
            // product of 0.5, is 20 units along the ray. A negative result lies behind the ray's
            // start.
            distance = Vector3::Dot(facing, t->Position() - ray.origin) / along;
            if (distance < 0) continue;
            world = ray.GetPoint(distance);
        }
        if (!graphic->Raycast(position, camera)) continue;
        RaycastResult result;
        result.gameObject = graphic->GetGameObject();
        result.module = this;
        result.distance = distance;
        // Counts on from hits already in the vector: with two there, the next gets index 2.
        result.index = static_cast<int>(results.size());
        result.depth = graphic->Depth();
        result.sortingOrder = entry.sortingOrder;
        result.worldPosition = world;
        result.screenPosition = position;
        results.push_back(result);
    }
}

} // namespace Engine
