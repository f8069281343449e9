#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Shows a success or a failure picture.
class ResultPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "result_popup_ui";

    // Set in the editor.
    Engine::Weak<Engine::GameObject> SuccessImage;
    Engine::Weak<Engine::GameObject> FailureImage;

    std::string LayerID() const override { return ID; }
    // Shows exactly the picture of the outcome.
    void SetResult(bool success);
};

} // namespace Veltra::UI
