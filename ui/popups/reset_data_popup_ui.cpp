/*
 * Holds the answer at no from each activation until the default button turns it to yes and takes
 * the popup off the stack.
 */
#include "ui/popups/reset_data_popup_ui.h"

#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void ResetDataPopupUI::Activate(LayeredUIController* controller) {
    _result = false;
    PopupUI::Activate(controller);
}

void ResetDataPopupUI::OnDefaultButtonClicked() {
    PopupUI::OnDefaultButtonClicked();
    _result = true;

    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra::UI
