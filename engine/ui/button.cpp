/*
 * Turns left clicks and submits into onClick through Press. A submit also starts a timed pressed
 * tint, which UpdateVisuals ends.
 */
#include "engine/ui/button.h"

#include "engine/core/time.h"
#include "engine/ui/event_data.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // Tested again after Press, since an onClick handler may have disabled the button.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A submit shows the pressed tint for one fade, then the state returns.
    DoStateTransition(SelectionState::Pressed, false);
    _submitFlashEnd = Time::UnscaledTimeSinceStart() + Colors().fadeDuration;
}

void Button::UpdateVisuals() {
    // Zero means no flash is running.
    if (_submitFlashEnd > 0 && Time::UnscaledTimeSinceStart() >= _submitFlashEnd) {
        _submitFlashEnd = 0;
        DoStateTransition(CurrentSelectionState(), false);
    }
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace Engine
