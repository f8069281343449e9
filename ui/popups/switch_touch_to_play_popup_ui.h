#pragma once

#include "ui/popups/popup_ui.h"

namespace UI::Popups {

// A plain notice with a layer id of its own.
class SwitchTouchToPlayPopupUI : public Veltra::UI::PopupUI {
public:
    static constexpr const char* ID = "switch_touch_to_play_popup_ui";

    std::string LayerID() const override { return ID; }
};

} // namespace UI::Popups
