#include "ui/popups/popup_ui.h"

#include "ui/layers/layered_ui_controller.h"

namespace UI::Popups {

void PopupUI::OnCloseClicked() {
    if (Veltra::UI::LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace UI::Popups
