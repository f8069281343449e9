#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Shown after a step of the day's task; the HUD closes it when the task is completed.
class AchievementIncrementPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "achievement_increment_popup";

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
