#pragma once

#include "ui/popups/popup_ui.h"

namespace UI::Popups {

// Hosts the fishing game, which starts over at casting each time the popup opens.
class FishingMinigamePopupUI : public Veltra::UI::PopupUI {
public:
    static constexpr const char* ID = "fishing_minigame_popup";

    std::string LayerID() const override { return ID; }
};

} // namespace UI::Popups
