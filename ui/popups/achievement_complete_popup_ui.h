#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Shown when an achievement completes; its default button makes way for the reward popup, which
// takes its place on the stack.
class AchievementCompletePopupUI : public PopupUI {
public:
    static constexpr const char* ID = "achievement_complete_popup";

    std::string LayerID() const override { return ID; }
    void OnDefaultButtonClicked() override;
};

} // namespace Veltra::UI
