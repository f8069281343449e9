/*
 * Resets the answer to no before the base activation and records yes before raising the event, so
 * a listener reading Result() already sees the new answer.
 */
#include "ui/popups/confirm_popup_ui.h"

#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void ConfirmPopupUI::Activate(LayeredUIController* controller) {
    _result = false;
    PopupUI::Activate(controller);
}

void ConfirmPopupUI::OnDefaultButtonClicked() {
    PopupUI::OnDefaultButtonClicked();
    _result = true;
    if (Engine::GameEvent<void>* confirmed = _onConfirm.Get()) confirmed->Raise(this);
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra::UI
