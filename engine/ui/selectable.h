#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Selectable;

// The tints of a control's target graphic in each state, multiplied by colorMultiplier, faded
// over fadeDuration seconds of real time.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// Where navigation goes from a control. Only explicit neighbours are followed; automatic
// navigation finds none, and None also keeps a press from selecting the control.
struct Navigation {
    enum class Mode { None, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Weak<Selectable> selectOnUp;
    Weak<Selectable> selectOnDown;
    Weak<Selectable> selectOnLeft;
    Weak<Selectable> selectOnRight;
};

// Base of the controls: a state (normal, highlighted, pressed, selected, disabled) kept from the
// pointer and the selection, shown as a colour tint on the target graphic (its own graphic
// unless set), and explicit navigation between controls.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    const Navigation& GetNavigation() const { return _navigation; }
    void SetNavigation(const Navigation& navigation) { _navigation = navigation; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    // Its own flag and every canvas group above it allow use.
    bool IsInteractable() const;
    // Makes it the event system's selection.
    void Select();
    // The explicit neighbour that way; none otherwise.
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    // Engine-internal: once per frame, shows a state changed by something other than an event
    // (the interactable flag, a canvas group).
    void UpdateState();

protected:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    SelectionState CurrentSelectionState() const;
    // Shows a state on the target graphic; at once, or over the fade duration.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();
    // Forgets pointer and selection and shows the normal state at once.
    void InstantClearState();
    // Called once per frame and whenever the control's value changes.
    virtual void UpdateVisuals() {}
    bool IsPointerInside() const { return _isPointerInside; }
    bool IsPointerDown() const { return _isPointerDown; }
    bool HasSelection() const { return _hasSelection; }

private:
    void Navigate(AxisEventData& eventData, Selectable* target);

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Navigation _navigation;
    Weak<Graphic> _targetGraphic;
    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasSelection = false;
    SelectionState _evaluated = SelectionState::Normal;
};

} // namespace Engine
