/*
 * Scrolls a content rectangle by changing its anchored position, and works out limits from bounds
 * measured in the view's space. Drag and wheel handlers move the content at once, while
 * OnLateUpdate runs the spring and the glide, tracks drag velocity, and then compares with the
 * previous frame to refresh the scrollbars and notify listeners. Cached bounds describe the
 * content where it stands now, so UpdateBounds must run before CalculateOffset and again after a
 * move. Scrollbars and content drive each other, and the _updatingScrollbars flag breaks that
 * loop.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

#include <cmath>

namespace Engine {

namespace {

// How far an over-stretched content is let out: less and less the farther it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // Also catches NaN. With no view size to scale by, nothing is let out and the content stays at
    // the edge.
    if (!(viewSize > 0)) return 0;
    // Approaches the view size but does not reach it. In a view of 100, a pull of 100 gives (1 - 1
    // / 1.55) * 100, about 35, and a pull of 1000 gives about 85.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

bool RefuseNonFinite(float value, const char* what) {
    if (std::isfinite(value)) return false;
    Debug::LogError(format("[ScrollRect] {} must be finite, got {}", what, value));
    return true;
}

} // namespace

void ScrollRect::OnCreate() { RectTransform::Ensure(GetGameObject()); }

void ScrollRect::OnEnable() {
    Link(_horizontalScrollbar.Get(), 0);
    Link(_verticalScrollbar.Get(), 1);
}

// Drops the listeners and all motion, so nothing glides on after re-enabling. Clearing
// _hasPrevData makes the next OnLateUpdate refresh the scrollbars without raising onValueChanged.
void ScrollRect::OnDisable() {
    Unlink(0);
    Unlink(1);
    _dragging = false;
    _scrolling = false;
    _hasPrevData = false;
    _velocity = Vector2::Zero();
}

void ScrollRect::SetElasticity(float seconds) {
    if (RefuseNonFinite(seconds, "elasticity")) return;
    _elasticity = seconds;
}

void ScrollRect::SetDecelerationRate(float rate) {
    if (RefuseNonFinite(rate, "decelerationRate")) return;
    // OnLateUpdate raises this to the power of the frame time: above 1 the glide would speed up,
    // and a negative base with a fractional exponent gives NaN.
    _decelerationRate = Mathf::Clamp01(rate);
}

void ScrollRect::SetScrollSensitivity(float sensitivity) {
    if (RefuseNonFinite(sensitivity, "scrollSensitivity")) return;
    _scrollSensitivity = sensitivity;
}

void ScrollRect::SetVelocity(Vector2 velocity) {
    if (RefuseNonFinite(velocity.x, "velocity") || RefuseNonFinite(velocity.y, "velocity")) return;
    _velocity = velocity;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    _horizontalScrollbar = scrollbar;
    // While inactive the scrollbar is only remembered; OnEnable links it later.
    if (IsActiveAndEnabled()) Link(scrollbar, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    _verticalScrollbar = scrollbar;
    if (IsActiveAndEnabled()) Link(scrollbar, 1);
}

// Unlinks the axis first, so relinking the same scrollbar does not leave two listeners. The
// callback holds a weak reference and does nothing once this object is gone.
void ScrollRect::Link(Scrollbar* scrollbar, int axis) {
    Unlink(axis);
    if (!scrollbar) return;
    _linked[axis] = scrollbar;
    Weak<ScrollRect> self(this);
    _linkTokens[axis] = scrollbar->onValueChanged.Add([self, axis](float value) {
        ScrollRect* scroll = self.Get();
        // UpdateScrollbars writes values that come from the content. Feeding them back could snap
        // the content to a stepped scrollbar's rounded value and clear the velocity, ending a
        // glide.
        if (scroll && !scroll->_updatingScrollbars) scroll->SetNormalizedPositionOnAxis(value, axis);
    });
}

void ScrollRect::Unlink(int axis) {
    // _linked, not the configured scrollbar, is asked here, because the setters have already
    // replaced the latter when they call Link. A destroyed scrollbar leaves only the token to
    // clear.
    if (Scrollbar* scrollbar = _linked[axis].Get()) scrollbar->onValueChanged.Remove(_linkTokens[axis]);
    _linked[axis].Reset();
    _linkTokens[axis] = 0;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return GetGameObject() ? GetComponent<RectTransform>() : nullptr;
}

// Takes the content's four world corners into the view's space and boxes them, so rotation and
// scale of the content are accounted for. The infinite start values make the first corner set both
// ends.
ScrollRect::Bounds2 ScrollRect::ContentBoundsInView() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) return {};
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Transform* viewTransform = view->GetTransform();
    Bounds2 bounds{{Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity}};
    for (const Vector3& corner : corners) {
        const Vector2 local = viewTransform->InverseTransformPoint(corner).Xy();
        bounds.min = Vector2::Min(bounds.min, local);
        bounds.max = Vector2::Max(bounds.max, local);
    }
    return bounds;
}

void ScrollRect::UpdateBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* content = _content.Get();
    if (!view || !content) {
        _viewBounds = _contentBounds = {};
        return;
    }
    const Rect viewRect = view->GetRect();
    _viewBounds = {viewRect.Min(), viewRect.Max()};
    _contentBounds = ContentBoundsInView();
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = _contentBounds.Size();
    Vector2 center = _contentBounds.Center();
    const Vector2 pivot = content->Pivot();
    const Vector2 excess = _viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Keeps the content's pivot point in place while the box grows. In a view from 0 to
            // 300, content from 200 to 300 with pivot 1 has excess 200, so its center goes from
            // 250 to 150 and the box becomes 0 to 300: the top edge stays put and no correction
            // arises.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// The correction that closes a gap between content and view edge after the content has moved by
// delta. In a view from 0 to 100, content from 10 to 310 leaves a gap of 10 at the low end and
// gives -10. UpdateBounds makes the content at least view-sized, so a gap opens at one end at
// most, and the order of the tests does not decide the result. The 0.001 tolerance keeps rounding
// from starting the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = _contentBounds.min + delta, max = _contentBounds.max + delta;
    if (_horizontal) {
        const float maxOffset = _viewBounds.max.x - max.x;
        const float minOffset = _viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        const float maxOffset = _viewBounds.max.y - max.y;
        const float minOffset = _viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// The common way for drag, wheel and glide to move the content: a locked axis keeps its present
// coordinate, and a non-finite or unchanged position is dropped. The bounds are refreshed only
// after a real move.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    // Kept in the view's space, which does not move with the content, so later differences are
    // pure pointer travel. _dragging is set last, once both start values are known.
    _pointerStartLocalCursor = local;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != InputButton::Left || !IsActiveAndEnabled() || !_content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    UpdateBounds();
    // Worked out from the start of the drag rather than added up per event, so the rubber effect
    // does not accumulate and the content returns exactly when the pointer does.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // The position now sits at the edge, and part of the pull is given back. The offset points
        // against the pull, hence the subtraction: with offset -100 in a view of 100, the content
        // ends about 35 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // A wheel turned up shows what lies above: the content moves down.
    delta.y *= -1;
    // With one axis open, the stronger wheel component drives it, so a sideways wheel also scrolls
    // a vertical list. A delta of (3, -1) becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (eventData.IsScrolling()) _scrolling = true;
    Vector2 position = _content->AnchoredPosition() + delta * _scrollSensitivity;
    // Only Clamped is corrected here. Elastic content may overshoot, and OnLateUpdate springs it
    // back.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnLateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    const float deltaTime = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // Skipped while dragging, when the pointer owns the position, and for a zero time step, in
    // which nothing can move.
    if (deltaTime > 0 && !_dragging && (!(offset == Vector2::Zero()) || !(_velocity == Vector2::Zero()))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                // A wheel turn in this frame softens the spring threefold, so it does not fight
                // the scrolling. The flag is cleared at the end of each update that has content.
                const float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                // SmoothDamp keeps its state in speed, so the velocity left over from a drag or
                // glide flows into the spring and is stored back for the next frame.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                   Mathf::Infinity, deltaTime);
                if (std::fabs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // The power makes the decay independent of the frame rate: at rate 0.135 a
                // velocity of 1000 is 135 after one second, whatever the number of frames. Below 1
                // unit per second it is cut to zero, since the decay alone would not end.
                _velocity[axis] *= std::pow(_decelerationRate, deltaTime);
                if (std::fabs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && deltaTime > 0) {
        // _prevPosition still holds the last recorded position, so this must come before
        // UpdatePrevData. Blending at 10 per second, a weight of 0.2 for a 0.02 s frame, evens out
        // jerks and lets the velocity fade when the pointer rests before release.
        const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / deltaTime;
        _velocity = Vector2::Lerp(_velocity, newVelocity, deltaTime * 10);
    }
    if (!_hasPrevData || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !(content->AnchoredPosition() == _prevPosition)) {
        UpdateScrollbars();
        // Waking up is not a change of position.
        if (_hasPrevData) onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    _scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    const RectTransform* content = _content.Get();
    _prevPosition = content ? content->AnchoredPosition() : Vector2::Zero();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrevData = true;
}

void ScrollRect::UpdateScrollbars() {
    _updatingScrollbars = true;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* scrollbar = (axis == 0 ? _horizontalScrollbar : _verticalScrollbar).Get();
        if (!scrollbar) continue;
        const float contentSize = _contentBounds.Size()[axis];
        // The visible share of the content: a view of 100 over content of 400 gives a handle of
        // 0.25. Empty content fills the track.
        const float size = contentSize > 0 ? Mathf::Clamp01(_viewBounds.Size()[axis] / contentSize) : 1.0f;
        if (scrollbar->Size() != size) scrollbar->SetSize(size);
        scrollbar->SetValue(NormalizedPositionOnAxis(axis));
    }
    _updatingScrollbars = false;
}

float ScrollRect::NormalizedPositionOnAxis(int axis) const {
    UpdateBounds();
    const float content = _contentBounds.Size()[axis], view = _viewBounds.Size()[axis];
    // With nothing hidden the division below would have no range, so the result is one of the two
    // ends.
    if (content <= view || Mathf::Approximately(content, view))
        return _viewBounds.min[axis] > _contentBounds.min[axis] ? 1 : 0;
    // In a view from 0 to 100, content from -150 to 250 gives 150 / (400 - 100) = 0.5. Elastic
    // content pulled past an edge gives values outside 0 to 1.
    return (_viewBounds.min[axis] - _contentBounds.min[axis]) / (content - view);
}

// The inverse of NormalizedPositionOnAxis: 0.5 with 300 hidden puts the content's low edge 150
// below the view's. It writes the content directly, so it also moves an axis closed to dragging,
// and it does not clamp the value. Listeners hear of the move from the next OnLateUpdate.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content || RefuseNonFinite(value, "normalized position")) return;
    UpdateBounds();
    const float hiddenLength = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    const float contentMinPosition = _viewBounds.min[axis] - value * hiddenLength;
    Vector2 position = content->AnchoredPosition();
    const float target = position[axis] + contentMinPosition - _contentBounds.min[axis];
    // Tiny differences are ignored, which also spares the velocity from being cleared.
    if (std::fabs(position[axis] - target) > 0.01f) {
        position[axis] = target;
        content->SetAnchoredPosition(position);
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::NormalizedPosition() const { return {NormalizedPositionOnAxis(0), NormalizedPositionOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPositionOnAxis(0); }

void ScrollRect::SetHorizontalNormalizedPosition(float position) { SetNormalizedPositionOnAxis(position, 0); }

float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPositionOnAxis(1); }

void ScrollRect::SetVerticalNormalizedPosition(float position) { SetNormalizedPositionOnAxis(position, 1); }

} // namespace Engine
