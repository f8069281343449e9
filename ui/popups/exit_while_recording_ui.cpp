/*
 * Runs the confirm flow for leaving during a recording: activation returns the answer to no, and a
 * press records yes, raises the event and then deactivates the layer.
 */
#include "ui/popups/exit_while_recording_ui.h"

#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void ExitWhileRecordingUI::Activate(LayeredUIController* controller) {
    _result = false;
    PopupUI::Activate(controller);
}

void ExitWhileRecordingUI::OnDefaultButtonClicked() {
    PopupUI::OnDefaultButtonClicked();
    _result = true;
    if (Engine::GameEvent<void>* confirmed = _onConfirm.Get()) confirmed->Raise(this);
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra::UI
