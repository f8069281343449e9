/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Input arrives
 * as a pointer position, turned into a fraction of the click rectangle, or as a navigation step,
 * and both end in Set, which clamps, stores, redraws and then notifies. Anchors are fractions of
 * the parent's rectangle, so the visuals follow a resize without new calculation. A press records
 * in _offset where the handle was grabbed, and the drags that follow subtract it.
 */
#include "engine/ui/slider.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/internal/axis_control.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

namespace {
// Returns true when the value is refused, so callers can leave at once with their state unchanged.
// A stored NaN would never equal itself, and Set would then see a change on every call.
bool RefuseNonFinite(float value, const char* what) {
    if (std::isfinite(value)) return false;
    Debug::LogError(format("[Slider] {} must be finite, got {}", what, value));
    return true;
}
} // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into the range without an event. UpdateVisuals is called as well
    // because Set returns before drawing when the value is already valid.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    if (RefuseNonFinite(value, "minValue")) return;
    _minValue = value;
    // The new bound is stored first, so the value is clamped against it and listeners hear of any
    // change: 0.3 becomes 0.5 when the minimum is raised to 0.5.
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (RefuseNonFinite(value, "maxValue")) return;
    _maxValue = value;
    Set(_value, true);
    // Needed even when the value stays the same, as its fraction may not: 0.5 sits halfway in 0..1
    // but a quarter of the way in 0..2.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::Value() const { return _wholeNumbers ? std::round(_value) : _value; }

float Slider::ClampValue(float value) const {
    // The bounds may be given in either order, so they are sorted before clamping; a minimum of 10
    // and a maximum of 0 accept 0..10.
    const float low = std::fmin(_minValue, _maxValue), high = std::fmax(_minValue, _maxValue);
    float clamped = Mathf::Clamp(value, low, high);
    if (_wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void Slider::Set(float value, bool sendCallback) {
    if (RefuseNonFinite(value, "value")) return;
    const float clamped = ClampValue(value);
    if (_value == clamped) return;
    _value = clamped;
    UpdateVisuals();
    // Comes last, so a listener sees the new value and visuals. A listener that sets the same
    // value again stops at the equality test above, which prevents endless recursion.
    if (sendCallback) onValueChanged.Invoke(clamped);
}

float Slider::NormalizedValue() const {
    // A range without length has no fraction to compute, so the value counts as being at the
    // start.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, Value());
}

void Slider::SetNormalizedValue(float value) {
    if (RefuseNonFinite(value, "normalizedValue")) return;
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

int Slider::AxisIndex() const { return internal::AxisOf(_direction); }

bool Slider::ReverseValue() const { return internal::IsReversed(_direction); }

float Slider::StepSize() const { return _wholeNumbers ? 1.0f : (_maxValue - _minValue) * 0.1f; }

// The handle and fill are anchored as fractions of their parent, so the pointer must be measured
// against that same rectangle for the handle to stay under it.
RectTransform* Slider::ClickRect() const {
    const RectTransform* from = _handleRect.Get() ? _handleRect.Get() : _fillRect.Get();
    return from ? from->ParentRectTransform() : nullptr;
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float normalized = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 anchorMin{0, 0}, anchorMax{1, 1};
        Image* image = fill->GetComponent<Image>();
        // A filled image keeps its full rectangle and shows the value by its fill amount; another
        // fill is stretched by moving one anchor. At 0.25 it spans 0..0.25 of the axis, or 0.75..1
        // when reversed.
        if (image && image->GetType() == Image::Type::Filled) {
            if (image->FillAmount() != normalized) image->SetFillAmount(normalized);
        } else if (ReverseValue()) {
            anchorMin[axis] = 1 - normalized;
        } else {
            anchorMax[axis] = normalized;
        }
        if (!(fill->AnchorMin() == anchorMin)) fill->SetAnchorMin(anchorMin);
        if (!(fill->AnchorMax() == anchorMax)) fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 anchorMin{0, 0}, anchorMax{1, 1};
        // Equal anchors on the axis pin the handle to one point, so its length there does not
        // depend on the value.
        anchorMin[axis] = anchorMax[axis] = ReverseValue() ? 1 - normalized : normalized;
        if (!(handle->AnchorMin() == anchorMin)) handle->SetAnchorMin(anchorMin);
        if (!(handle->AnchorMax() == anchorMax)) handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    RectTransform* clickRect = ClickRect();
    if (!clickRect) return;
    const int axis = AxisIndex();
    const Rect rect = clickRect->GetRect();
    // Written as a negated test so that a NaN size is refused along with zero and negative ones,
    // before the division below.
    if (!(rect.Size()[axis] > 0)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position, camera, local)) return;
    // Measures from the rectangle's own corner, less the grab offset. With a rectangle from -100
    // to 100, a local point of 30 and an offset of 10, this gives 120 of 200, or 0.6; reversed,
    // 0.4.
    local = local - rect.Position() - _offset;
    const float value = Mathf::Clamp01(local[axis] / rect.Size()[axis]);
    SetNormalizedValue(ReverseValue() ? 1 - value : value);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!internal::MayDrag(*this, eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each press, so an earlier grab cannot shift a jump made by pressing the track.
    _offset = Vector2::Zero();
    const RectTransform* handle = _handleRect.Get();
    const Camera* camera = eventData.EnterEventCamera();
    Vector2 local;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, camera, local)) {
        // Grabbing the handle off its centre keeps it where it was grabbed.
        _offset = local;
    } else {
        // Off the handle, the value jumps to the pointer at once; a press on the handle changes
        // nothing until it is dragged.
        UpdateDrag(eventData, eventData.PressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!internal::MayDrag(*this, eventData)) return;
    UpdateDrag(eventData, eventData.PressEventCamera());
}

// The handle follows the first movement instead of waiting for the pointer to pass the drag
// threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& eventData) {
    // A move that yields a step changes the value, and Set keeps it in range at the ends; other
    // moves go on to the neighbouring control.
    if (auto step = internal::MoveStep(*this, eventData.moveDir, AxisIndex(), ReverseValue(), StepSize()))
        return Set(Value() + *step, true);
    Selectable::OnMove(eventData);
}

} // namespace Engine
