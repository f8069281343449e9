// The achievement popups as the farm has them: each type shows its popup, the completion
// popup's button leads to the reward popup in its place, and the HUD's stars open the progress.

#include "tests/content/farm_world.h"

#include "engine/ui/image.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/achievement_complete_popup_ui.h"
#include "ui/popups/achievement_increment_popup_ui.h"
#include "ui/popups/achievement_progress_popup_ui.h"
#include "ui/popups/achievement_reward_popup_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

namespace {

using namespace Veltra::UI;
using Farmyard::Testing::FarmWorld;
using Type = PopupTemplateUI::TemplateType;

class FarmAchievementPopupsTest : public FarmWorld {};

TEST_F(FarmAchievementPopupsTest, EveryAchievementPopupShowsAndCompletionLeadsToTheReward) {
    ASSERT_TRUE(InFarm());
    PopupTemplateUI* popups = PopupTemplateUI::Instance();
    LayeredUIController* layers = RootUI::Instance()->LayeredController();
    const int below = layers->LayerCount();

    auto* increment = dynamic_cast<AchievementIncrementPopupUI*>(popups->ShowPopup(Type::AchievementIncrement));
    ASSERT_NE(increment, nullptr);
    EXPECT_EQ(increment->itemImages.size(), 3u);
    EXPECT_TRUE(increment->activeAchievements);
    increment->OnCloseClicked();
    auto* progress = dynamic_cast<AchievementProgressPopupUI*>(popups->ShowPopup(Type::AchievementProgress));
    ASSERT_NE(progress, nullptr);
    progress->OnCloseClicked();

    auto* complete = dynamic_cast<AchievementCompletePopupUI*>(popups->ShowPopup(Type::AchievementComplete));
    ASSERT_NE(complete, nullptr);
    complete->OnDefaultButtonClicked();
    runtime.Step();
    auto* reward = dynamic_cast<AchievementRewardPopupUI*>(layers->ActiveLayer());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(layers->LayerCount(), below + 1);
    Tap({640, 310});
    EXPECT_EQ(layers->LayerCount(), below) << "a tap on the icon closes it";
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0);
}

// The HUD's stars are the way to the progress popup.
TEST_F(FarmAchievementPopupsTest, ATapOnTheStarsShowsTheProgress) {
    ASSERT_TRUE(InFarm());
    Tap({180, 575});
    EXPECT_NE(dynamic_cast<AchievementProgressPopupUI*>(RootUI::Instance()->LayeredController()->ActiveLayer()), nullptr);
}

} // namespace
