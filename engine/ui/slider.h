#pragma once

#include "engine/assets/wired_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Camera;

// A value between a minimum and a maximum, set by pressing or dragging along the control (the
// handle's parent, else the fill's) or by navigation. Its fill rectangle stretches to the value
// (a filled image's fill amount follows it instead) and its handle sits at it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    WiredEvent<float> onValueChanged;

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const;
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void UpdateVisuals() override;

private:
    void Set(float value, bool sendCallback);
    float ClampValue(float value) const;
    void UpdateDrag(const PointerEventData& eventData, const Camera* camera);
    RectTransform* ClickRect() const;
    int AxisIndex() const;
    bool ReverseValue() const;
    float StepSize() const;

    Weak<RectTransform> _fillRect;
    Weak<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Vector2 _offset;
};

} // namespace Engine
