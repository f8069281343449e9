/*
 * Ties the close button to the layer stack: activation adds a listener, a click takes the popup
 * off the stack and then raises the closed event, and deactivation removes the listener.
 */
#include "ui/popups/popup_ui.h"

#include "engine/ui/button.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void PopupUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    Engine::Button* button = _closeButton.Get();
    // A popup activated again while it listens keeps its one listener.
    if (!button || (_onCloseAction != 0 && _listenedButton == button)) return;
    // The weak capture makes a click that outlives the popup do nothing.
    _onCloseAction = button->onClick.Add([self = Engine::Weak<PopupUI>(this)] {
        if (self) self->OnCloseClicked();
    });
    _listenedButton = button;
}

void PopupUI::Deactivate() {
    // Uses the button that was listened to, since _closeButton may have been reassigned meanwhile.
    // Token 0 means no listener.
    if (Engine::Button* button = _listenedButton.Get(); button && _onCloseAction != 0) button->onClick.Remove(_onCloseAction);
    _onCloseAction = 0;
    _listenedButton = nullptr;
    LayeredUI::Deactivate();
}

void PopupUI::OnCloseClicked() {
    LayeredUIController* controller = Parent();
    if (!controller) return;
    controller->DeactivateLayer(LayerID());
    if (Engine::GameEvent<void>* closed = _onClosed.Get()) closed->Raise(this);
}

bool PopupUI::IsShown(const LayeredUI* popup) {
    if (!popup || !popup->IsActiveAndEnabled()) return false;
    const LayeredUIController* controller = popup->Parent();
    return controller && controller->HasActiveLayer(popup);
}

Engine::internal::ConditionWait PopupUI::WhileShown(Engine::Weak<LayeredUI> popup) {
    // Resolved afresh at each check, so destroying the popup also ends the wait.
    return Engine::WaitWhile([popup] { return IsShown(popup.Get()); });
}

} // namespace Veltra::UI
