#pragma once

#include "ui/popups/confirm_popup_ui.h"

namespace Veltra::UI {

// Asks, before an area is left while a recording runs, whether to stop it and store the video.
class ExitWhileRecordingUI : public ConfirmPopupUI {
public:
    static constexpr const char* ID = "exit_while_recording_ui";

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
