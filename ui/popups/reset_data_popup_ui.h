#pragma once

#include "ui/popups/confirm_popup_ui.h"

namespace Veltra::UI {

// Asks whether to reset all saved data.
class ResetDataPopupUI : public ConfirmPopupUI {
public:
    static constexpr const char* ID = "reset_data_popup";

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
