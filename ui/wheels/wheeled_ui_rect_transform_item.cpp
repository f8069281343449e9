/*
 * Places a wheel item by its anchored position, or by its local position when it has no
 * RectTransform. OnCreate records the starting offset, and later placements go through
 * SetLocalPosition, which adds it; both slide methods reduce to one interpolated point handed to
 * it.
 */
#include "ui/wheels/wheeled_ui_rect_transform_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Veltra::UI {

namespace {

Engine::Vector3 OriginIn(const Engine::Transform* space, const Engine::Transform* of) {
    return space ? space->InverseTransformPoint(of->Position()) : of->Position();
}

} // namespace

void WheeledUIRectTransformItem::OnCreate() {
    // Must come first: LocalPosition reads through this reference to find the offset.
    _thisRectTransform = GetGameObject()->GetComponent<Engine::RectTransform>();
    _initialOffset = LocalPosition();
}

void WheeledUIRectTransformItem::SetScale(float scale) { GetTransform()->SetLocalScale({scale, scale, scale}); }

void WheeledUIRectTransformItem::SetParent(Engine::Transform* toTransform, bool worldPositionStays) {
    GetTransform()->SetParent(toTransform, true);
    // With an initial offset of (0, 12), the item lands at (0, 12) under its new parent.
    if (!worldPositionStays) SetLocalPosition({0, 0, 0});
}

void WheeledUIRectTransformItem::SetPositionBetweenTransforms(Engine::Transform* startTransform,
                                                              Engine::Transform* endTransform, float percentage) {
    if (!startTransform || !endTransform) return;
    // Both origins are converted to the current parent's space, so the item can slide toward a
    // transform it is not under.
    const Engine::Transform* parent = GetTransform()->Parent();
    SetPositionBetweenLocalPoints(OriginIn(parent, startTransform) + _initialOffset,
                                  OriginIn(parent, endTransform) + _initialOffset, percentage);
}

void WheeledUIRectTransformItem::SetPositionBetweenLocalPoints(const Engine::Vector3& localStart,
                                                               const Engine::Vector3& localTarget, float percentage) {
    // Clamping prevents overshoot. From x 0 to 200, 0.25 gives 50 and 1.4 gives 200, before the
    // initial offset is added.
    const float t = std::clamp(percentage, 0.0f, 1.0f);
    SetLocalPosition(localStart + (localTarget - localStart) * t);
}

Engine::Vector3 WheeledUIRectTransformItem::LocalPosition() const {
    // The result includes the initial offset: with an offset of 5, setting x to 10 reads back 15.
    if (const Engine::RectTransform* rect = _thisRectTransform.Get()) {
        const Engine::Vector2 at = rect->AnchoredPosition();
        return {at.x, at.y, 0};
    }
    const Engine::Vector3 at = GetTransform()->LocalPosition();
    return {at.x, at.y, 0};
}

void WheeledUIRectTransformItem::SetLocalPosition(const Engine::Vector3& position) {
    if (Engine::RectTransform* rect = _thisRectTransform.Get())
        rect->SetAnchoredPosition({position.x + _initialOffset.x, position.y + _initialOffset.y});
    else
        GetTransform()->SetLocalPosition({position.x + _initialOffset.x, position.y + _initialOffset.y, 0});
}

} // namespace Veltra::UI
