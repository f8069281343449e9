#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Asks, before an area is left while a recording runs, whether to stop it and store the video.
class ExitWhileRecordingUI : public PopupUI {
public:
    static constexpr const char* ID = "exit_while_recording_ui";

    // Set in the editor; raised by the confirm button before the popup leaves the stack.
    Engine::Weak<Engine::GameEvent<void>> _onConfirm;

    std::string LayerID() const override { return ID; }
    // False from each activation until the confirm button; kept after the popup closes.
    bool Result() const { return _result; }
    Engine::GameEvent<void>* OnConfirm() const { return _onConfirm.Get(); }

    void Activate(LayeredUIController* controller) override;
    // The confirm button: answers yes and closes.
    void OnDefaultButtonClicked() override;

private:
    bool _result = false;
};

} // namespace Veltra::UI
