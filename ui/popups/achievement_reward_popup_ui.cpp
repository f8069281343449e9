/*
 * Shows the reward icon of the first active achievement and lets a tap on the icon button close
 * the popup. Activate adds the click listener and Deactivate removes it, with the token and its
 * button remembered together between the two.
 */
#include "ui/popups/achievement_reward_popup_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "items/achievements/achievement_collection.h"
#include "items/achievements/achievement_reward.h"

namespace Veltra::UI {

void AchievementRewardPopupUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    AchievementCollection* collection = _activeAchievements.Get();
    Achievement* achievement = collection ? collection->FirstActiveAndEnabled() : nullptr;
    if (AchievementReward* reward = achievement ? achievement->Reward() : nullptr)
        if (Engine::Image* icon = _rewardIconImage.Get()) icon->SetSprite(reward->Icon());
    Engine::Button* button = iconButton.Get();
    // Activated again while it listens: one listener is enough.
    if (!button || (_iconCloses != 0 && _listenedIcon == button)) return;
    // The weak reference makes a click after the popup's destruction do nothing.
    _iconCloses = button->onClick.Add([self = Engine::Weak<AchievementRewardPopupUI>(this)] {
        if (self) self->OnCloseClicked();
    });
    _listenedIcon = button;
}

void AchievementRewardPopupUI::Deactivate() {
    PopupUI::Deactivate();
    // The token belongs to the button it came from, so removal goes through _listenedIcon and not
    // iconButton.
    if (Engine::Button* button = _listenedIcon.Get(); button && _iconCloses != 0) button->onClick.Remove(_iconCloses);
    _iconCloses = 0;
    _listenedIcon = nullptr;
}

} // namespace Veltra::UI
