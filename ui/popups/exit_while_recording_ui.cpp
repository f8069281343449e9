#include "ui/popups/exit_while_recording_ui.h"

namespace UI::Popups {

void ExitWhileRecordingUI::Activate(Veltra::UI::LayeredUIController* controller) {
    _result = false;
    PopupUI::Activate(controller);
}

void ExitWhileRecordingUI::OnDefaultButtonClicked() {
    _result = true;
    OnCloseClicked();
}

} // namespace UI::Popups
