#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Asks whether to reset all saved data.
class ResetDataPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "reset_data_popup";

    std::string LayerID() const override { return ID; }
    // False from each activation until the confirm button; kept after the popup closes.
    bool Result() const { return _result; }

    void Activate(LayeredUIController* controller) override;
    // The confirm button: answers yes and closes.
    void OnDefaultButtonClicked() override;

private:
    bool _result = false;
};

} // namespace Veltra::UI
