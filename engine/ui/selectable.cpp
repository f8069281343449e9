/*
 * Turns three flags (pointer inside, pointer down, selected) and the interactable test into one
 * state, shown as a tint on the target graphic. Pointer and selection handlers change a flag and
 * re-evaluate at once, while UpdateState picks up changes that came without an event. _evaluated
 * holds the last state computed, so the per-frame pass starts a fade only when the state differs.
 * Enabling registers the control with the UI system; disabling removes it and clears the flags.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Selectable::OnCreate() {
    RectTransform::Ensure(GetGameObject());
    // Content that sets no target tints the control's own graphic.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

// OnDisable cleared the selection flag, but the event system may still hold this object as its
// selection, so the flag is read back from there. The first tint is instant, so the control does
// not appear in one state and fade to another.
void Selectable::OnEnable() {
    if (auto* system = internal::UISystem::Get()) system->AddSelectable(this);
    const EventSystem* events = EventSystem::Current();
    if (events && events->CurrentSelectedGameObject() == GetGameObject()) _hasSelection = true;
    _isPointerDown = false;
    _evaluated = CurrentSelectionState();
    DoStateTransition(_evaluated, true);
}

void Selectable::OnDisable() {
    if (auto* system = internal::UISystem::Find()) system->RemoveSelectable(this);
    InstantClearState();
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    // The flag changes before the selection is dropped, so an OnDeselect that runs from here finds
    // the control not interactable and starts no fade of its own.
    _interactable = interactable;
    EventSystem* events = EventSystem::Current();
    if (!interactable && events && events->CurrentSelectedGameObject() == GetGameObject())
        events->SetSelectedGameObject(nullptr);
    // The transition is started directly because EvaluateAndTransitionToSelectionState returns
    // early for a control that is not interactable and would not show the disabled tint.
    _evaluated = CurrentSelectionState();
    DoStateTransition(_evaluated, false);
}

bool Selectable::IsInteractable() const {
    return _interactable && GetGameObject() && CanvasGroup::Combined(GetGameObject()).interactable;
}

// The order of the tests is the priority of the states. A selected control held down with the
// pointer over it is Pressed; on release it becomes Selected, and it is Highlighted only once the
// selection has gone elsewhere.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_isPointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // An object inactive in the hierarchy gets no tint here; OnEnable shows the current state when
    // the control comes back.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy() || _transition != Transition::ColorTint) return;
    Color tint;
    switch (state) {
    case SelectionState::Normal:
        tint = _colors.normalColor;
        break;
    case SelectionState::Highlighted:
        tint = _colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = _colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = _colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = _colors.disabledColor;
        break;
    }
    // The graphic is held weakly, so it is looked up at each transition, and with none there the
    // state is still tracked but not shown.
    if (Graphic* graphic = _targetGraphic.Get())
        graphic->CrossFadeColor(tint * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    _evaluated = CurrentSelectionState();
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    DoStateTransition(_evaluated, false);
}

// Goes to the graphic directly, since DoStateTransition ignores an object that is already
// inactive, as it can be during OnDisable. The tint becomes white rather than normalColor, so a
// disabled component leaves no colour of its own behind.
void Selectable::InstantClearState() {
    _isPointerInside = _isPointerDown = _hasSelection = false;
    _evaluated = SelectionState::Normal;
    if (_transition == Transition::ColorTint)
        if (Graphic* graphic = _targetGraphic.Get()) graphic->CrossFadeColor(Color::White(), 0, true, true);
}

void Selectable::UpdateState() {
    const SelectionState state = CurrentSelectionState();
    if (state != _evaluated) {
        _evaluated = state;
        DoStateTransition(state, false);
    }
    // Runs even when the state is unchanged, so an override should write only what differs, as
    // Slider does with its anchors.
    UpdateVisuals();
}

void Selectable::Select() {
    EventSystem* events = EventSystem::Current();
    // A call made while the event system is already changing its selection, such as from a select
    // handler, is dropped and not queued.
    if (!events || events->AlreadySelecting()) return;
    events->SetSelectedGameObject(GetGameObject());
}

Selectable* Selectable::FindSelectableOnLeft() const {
    return _navigation.mode == Navigation::Mode::Explicit ? _navigation.selectOnLeft.Get() : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    return _navigation.mode == Navigation::Mode::Explicit ? _navigation.selectOnRight.Get() : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    return _navigation.mode == Navigation::Mode::Explicit ? _navigation.selectOnUp.Get() : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    return _navigation.mode == Navigation::Mode::Explicit ? _navigation.selectOnDown.Get() : nullptr;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    EventSystem* events = EventSystem::Current();
    if (IsInteractable() && _navigation.mode != Navigation::Mode::None && events)
        events->SetSelectedGameObject(GetGameObject(), eventData);
    // Set after the selection, so the state settles on Pressed even if selecting the object has
    // just evaluated it as Selected. The flag is also kept for a control that is not interactable:
    // if it becomes interactable while the button is held, UpdateState shows it as Pressed.
    _isPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button while the left one is held leaves the control pressed.
    if (eventData.button != InputButton::Left) return;
    _isPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _isPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _isPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir) {
    case MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight());
        break;
    case MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
    // The move only names the new selection in the event. A missing or disabled neighbour leaves
    // the selection where it was, without looking further along.
    if (target && target->IsActiveAndEnabled()) eventData.SetSelectedObject(target->GetGameObject());
}

} // namespace Engine
