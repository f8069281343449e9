#include "core/input/reliable_button.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"

namespace Veltra {

namespace {

// The left mouse button, or the first finger, which stands in for it.
bool PrimaryReleasedThisFrame() { return Engine::Input::GetMouseButtonUp(0); }

} // namespace

void ReliableButton::OnPointerUp(Engine::PointerEventData& eventData) {
    // A pointer-up without a release is the toolkit handing the press to a drag; the finger is
    // still down, so the button keeps its press.
    if (PrimaryReleasedThisFrame()) Button::OnPointerUp(eventData);
}

void ReliableButton::OnPointerExit(Engine::PointerEventData& eventData) {
    if (eventData.eligibleForClick && eventData.PointerPress() == GetGameObject() && PrimaryReleasedThisFrame() &&
        IsActiveAndEnabled() && IsInteractable()) {
        Engine::Debug::Log("OnPointerExit submitting after drag away");
        onClick.Invoke();
    }
    Button::OnPointerExit(eventData);
    DoStateTransition(SelectionState::Normal, false);
}

void ReliableButton::OnPointerEnter(Engine::PointerEventData& eventData) {
    if (eventData.PointerPress() != GetGameObject()) return;
    Button::OnPointerEnter(eventData);
    DoStateTransition(SelectionState::Pressed, false);
}

} // namespace Veltra
