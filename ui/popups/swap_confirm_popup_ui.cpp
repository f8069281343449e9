/*
 * Records the yes before leaving the stack, so a caller that waits for the popup to close finds
 * the answer set.
 */
#include "ui/popups/swap_confirm_popup_ui.h"

#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void SwapConfirmPopupUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    _confirmResult = false;
}

void SwapConfirmPopupUI::OnConfirm() {
    _confirmResult = true;
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra::UI
