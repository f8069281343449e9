#pragma once

#include "engine/assets/wired_event.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine {

// A handle that slides along its parent's rectangle: value 0..1 is its place, size 0..1 the
// part of the track it covers. Dragging the handle sets the value; a press on the track
// beside the handle moves it one handle's size that way.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    WiredEvent<float> onValueChanged;

    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    // Rounded to the steps when there are more than one.
    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return _size; }
    void SetSize(float size);
    // 0 or 1 for a continuous value.
    int NumberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void UpdateVisuals() override;

private:
    void Set(float value, bool sendCallback);
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* ContainerRect() const;
    int AxisIndex() const;
    bool ReverseValue() const;
    float StepSize() const;

    Weak<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _value = 0.0f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    Vector2 _offset;
};

} // namespace Engine
