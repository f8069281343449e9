#pragma once

#include "ui/popups/popup_ui.h"

namespace UI::Popups {

// Hosts the dish-washing game, which starts a new game each time the popup opens.
class DishesPopupUI : public Veltra::UI::PopupUI {
public:
    static constexpr const char* ID = "dishes_minigame_popup";

    std::string LayerID() const override { return ID; }
};

} // namespace UI::Popups
