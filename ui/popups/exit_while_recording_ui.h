#pragma once

#include "ui/popups/popup_ui.h"

namespace UI::Popups {

// Asks, before an area is left while a recording runs, whether to stop it and store the video.
class ExitWhileRecordingUI : public PopupUI {
public:
    static constexpr const char* ID = "exit_while_recording_ui";

    std::string LayerID() const override { return ID; }
    // False from each activation until the confirm button is pressed.
    bool Result() const { return _result; }

    void Activate(Veltra::UI::LayeredUIController* controller) override;
    // Confirms and closes.
    void OnDefaultButtonClicked() override;

private:
    bool _result = false;
};

} // namespace UI::Popups
