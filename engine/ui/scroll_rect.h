#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace Engine {

// Moves its content inside its viewport (its own rectangle unless set) by dragging, by the
// scroll wheel and through its scrollbars. After a drag the content glides on (inertia), and
// at the edges it springs back (elastic), stops (clamped) or runs on (unrestricted).
// Positions and velocities are canvas units; timing runs on real time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // The normalised position after every change: (0, 0) bottom-left of the content shown.
    WiredEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    // Seconds the content takes to spring back (elastic).
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // The part of the velocity left after one second (0..1).
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate);
    // Canvas units per wheel notch.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity);
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity);
    Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    // 0..1 on each axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    void StopMovement() { _velocity = Vector2::Zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
        friend bool operator==(const Bounds2& a, const Bounds2& b) { return a.min == b.min && a.max == b.max; }
    };
    RectTransform* ViewRect() const;
    void UpdateBounds() const;
    Bounds2 ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedPositionOnAxis(int axis) const;
    void UpdateScrollbars();
    void UpdatePrevData();
    void Link(Scrollbar* scrollbar, int axis);
    void Unlink(int axis);

    Weak<RectTransform> _content;
    Weak<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    Weak<Scrollbar> _horizontalScrollbar;
    Weak<Scrollbar> _verticalScrollbar;

    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    mutable Bounds2 _viewBounds;
    mutable Bounds2 _contentBounds;
    Bounds2 _prevViewBounds;
    Bounds2 _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrevData = false;
    // Scrollbars we listen to, by axis.
    Weak<Scrollbar> _linked[2];
    CallbackList<float>::Token _linkTokens[2] = {0, 0};
    bool _updatingScrollbars = false;
};

} // namespace Engine
