/*
 * Holds a value from 0 to 1 and shows it by anchoring a handle inside its parent rectangle, the
 * track. Dragging, pressing the track and directional moves all compute a new value and hand it to
 * Set, which clamps it, moves the handle and notifies listeners. The handle's place follows from
 * value, size and direction through UpdateVisuals, so a change to any of them must end there.
 */
#include "engine/ui/scrollbar.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/event_data.h"
#include "engine/ui/internal/axis_control.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
    // Set returns early when the value is unchanged, so the handle is placed explicitly.
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

// Rounds to the nearest step on reading, while _value keeps the raw number. With 5 steps, 0.3 * 4
// = 1.2 rounds to 1 and gives 0.25. With 0 or 1 steps the value is continuous.
float Scrollbar::Value() const {
    float value = _value;
    if (_numberOfSteps > 1)
        value = std::round(value * static_cast<float>(_numberOfSteps - 1)) / static_cast<float>(_numberOfSteps - 1);
    return value;
}

void Scrollbar::Set(float value, bool sendCallback) {
    if (!std::isfinite(value)) {
        Debug::LogError(format("[Scrollbar] value must be finite, got {}", value));
        return;
    }
    const float before = Value();
    _value = Mathf::Clamp01(value);
    // Compares rounded values: with 5 steps, going from 0.3 to 0.35 stores the new number but
    // reads 0.25 both times, so listeners hear nothing.
    if (before == Value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(Value());
}

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) {
        Debug::LogError(format("[Scrollbar] size must be finite, got {}", size));
        return;
    }
    _size = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    _numberOfSteps = steps < 0 ? 0 : steps;
    Set(_value, true);
    UpdateVisuals();
}

int Scrollbar::AxisIndex() const { return internal::AxisOf(_direction); }

bool Scrollbar::ReverseValue() const { return internal::IsReversed(_direction); }

float Scrollbar::StepSize() const { return _numberOfSteps > 1 ? 1.0f / static_cast<float>(_numberOfSteps - 1) : 0.1f; }

RectTransform* Scrollbar::ContainerRect() const {
    const RectTransform* handle = _handleRect.Get();
    return handle ? handle->ParentRectTransform() : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle) return;
    const int axis = AxisIndex();
    // The handle can travel only the part of the track it does not cover. Value 0.25 and size 0.2
    // give 0.25 * 0.8 = 0.2, so the anchors are 0.2 to 0.4, or 0.6 to 0.8 when reversed. Across
    // the axis the handle's anchors span the track.
    const float movement = Mathf::Clamp01(Value()) * (1 - _size);
    Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    if (ReverseValue()) {
        anchorMin[axis] = 1 - movement - _size;
        anchorMax[axis] = 1 - movement;
    } else {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + _size;
    }
    // Each anchor setter runs a layout pass that can reach the handle's children, so equal values
    // are skipped.
    if (!(handle->AnchorMin() == anchorMin)) handle->SetAnchorMin(anchorMin);
    if (!(handle->AnchorMax() == anchorMax)) handle->SetAnchorMax(anchorMax);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!internal::MayDrag(*this, eventData) || !ContainerRect()) return;
    // A zero offset centers the handle on the pointer. A grab on the handle replaces it, so the
    // handle does not jump.
    _offset = Vector2::Zero();
    const RectTransform* handle = _handleRect.Get();
    const Camera* camera = eventData.PressEventCamera();
    // Where the handle was grabbed: the drag begins some pixels later.
    Vector2 local;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition, camera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition, camera, local))
        _offset = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!internal::MayDrag(*this, eventData) || !ContainerRect()) return;
    UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* container = ContainerRect();
    const RectTransform* handle = _handleRect.Get();
    if (!container || !handle) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    const Rect containerRect = container->GetRect();
    const Vector2 handleCenter = local - _offset - containerRect.Position();
    // Takes off half the size that the anchors span, without the size delta, because UpdateVisuals
    // places the anchors and not the visible edge.
    const Vector2 handleCorner = handleCenter - (handle->GetRect().Size() - handle->SizeDelta()) * 0.5f;
    const int axis = AxisIndex();
    const float remaining = containerRect.Size()[axis] * (1 - _size);
    if (!(remaining > 0)) return;
    // On a track of 200 with size 0.25 the travel is 150. A handle centered at 100 with no size
    // delta has its corner at 75, which gives 0.5. The check above avoids dividing by zero when
    // the handle fills the track.
    const float along = Mathf::Clamp01(handleCorner[axis] / remaining);
    Set(ReverseValue() ? 1 - along : along, true);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!internal::MayDrag(*this, eventData)) return;
    const RectTransform* handle = _handleRect.Get();
    const Camera* camera = eventData.EnterEventCamera();
    if (!handle || RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, camera, local)) return;
    // A press on the track pages one handle's size toward the pointer.
    const float change = local[AxisIndex()] < 0 ? _size : -_size;
    Set(Value() + (ReverseValue() ? change : -change), true);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnMove(AxisEventData& eventData) {
    // An empty step means the move is not for this control and goes on to Selectable.
    if (auto step = internal::MoveStep(*this, eventData.moveDir, AxisIndex(), ReverseValue(), StepSize()))
        return Set(Value() + *step, true);
    Selectable::OnMove(eventData);
}

} // namespace Engine
