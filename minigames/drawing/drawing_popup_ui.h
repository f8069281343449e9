#pragma once

#include "ui/popups/popup_ui.h"

namespace UI::Popups {

// Hosts the drawing game; the drawing stays when the popup closes and opens again.
class DrawingPopupUI : public Veltra::UI::PopupUI {
public:
    static constexpr const char* ID = "drawing_minigame_popup_ui";

    std::string LayerID() const override { return ID; }
};

} // namespace UI::Popups
