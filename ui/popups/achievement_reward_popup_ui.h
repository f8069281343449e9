#pragma once

#include "ui/popups/popup_ui.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Veltra {
class AchievementCollection;
}

namespace Veltra::UI {

// The current achievement's reward: its icon, which closes the popup when tapped. An
// achievement without a reward leaves the icon shown last.
class AchievementRewardPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "achievement_reward_popup";

    // Set in the template.
    Engine::Weak<Engine::Image> _rewardIconImage;
    Engine::Weak<Engine::Button> iconButton;
    Engine::Weak<AchievementCollection> _activeAchievements;

    std::string LayerID() const override { return ID; }
    void Activate(LayeredUIController* controller) override;
    void Deactivate() override;

private:
    Engine::CallbackList<>::Token _iconCloses = 0;
    Engine::Weak<Engine::Button> _listenedIcon;
};

} // namespace Veltra::UI
