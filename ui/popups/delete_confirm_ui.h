#pragma once

#include "ui/popups/confirm_popup_ui.h"

namespace Veltra::UI {

// Asks whether to delete a character or a recording.
class DeleteConfirmUI : public ConfirmPopupUI {
public:
    static constexpr const char* ID = "delete_confirm_popup";

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
