// The four achievement popups, shown through the popup service: the increment and progress views
// read the current achievement's count, the completion popup makes way for the reward popup,
// and the reward popup shows the reward's icon and closes by it.

#include "ui/popups/achievement_complete_popup_ui.h"
#include "ui/popups/achievement_increment_popup_ui.h"
#include "ui/popups/achievement_progress_popup_ui.h"
#include "ui/popups/achievement_reward_popup_ui.h"

#include "actors/actor_template.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "items/achievements/achievement_collection.h"
#include "items/achievements/achievement_reward.h"
#include "items/achievements/inventory_increment_achievement.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::UI;
using Type = PopupTemplateUI::TemplateType;

// An inventory-counted achievement whose count the test sets.
class CountedAchievement : public InventoryIncrementAchievement {
public:
    std::int32_t count = 0;
    // Replaces the inventory count, so a test sets the progress directly and needs no inventory.
    std::int32_t GetCurrentCount() override { return count; }
};

// Triggering does nothing; the tests use only the icon the reward carries.
class IconReward : public AchievementReward {
public:
    void TriggerReward(Achievement* /*achievement*/) override {}
};

class AchievementPopupsTest : public ::testing::Test {
protected:
    // Builds the UI root first, then one achievement with a maximum of 3, then a popup service
    // with a template for each popup. `grey` and `active` are assigned before the templates
    // because the builders read them through `this`.
    AchievementPopupsTest() {
        GameObject* ui = GameObject::Create("RootUI");
        auto* canvas = ui->AddComponent<Canvas>();
        layers = ui->AddComponent<LayeredUIController>();
        layers->_rootCanvas = canvas;
        ui->AddComponent<RootUI>()->_layeredController = layers;

        milk = Assets::Create<ActorTemplate>("Milk");
        milk->previewSprite = Sprite::Create(nullptr, Rect(0, 0, 100, 50));
        active = Assets::Create<AchievementCollection>("Active");
        grey = Assets::Create<Material>("Grey");
        achievement = GameObject::Create("feed")->AddComponent<CountedAchievement>();
        achievement->_maxCount = 3;
        achievement->_InventoryItemToTrack = milk;
        // As the only entry it is the current achievement that the popups read.
        active->Add(achievement);

        popups = GameObject::Create("Popups")->AddComponent<PopupTemplateUI>();
        popups->_achievementIncrementPopup = ObjectTemplate::Create("Increment", [this](GameObject& root) {
            auto* popup = root.AddComponent<AchievementIncrementPopupUI>();
            // As many items and checks as the achievement's maximum, so a count of 3 fills the
            // view exactly.
            for (int i = 0; i < 3; ++i) {
                popup->itemImages.emplace_back(GameObject::Create("Item", root.GetTransform())->AddComponent<Image>());
                popup->checkImages.emplace_back(GameObject::Create("Check", root.GetTransform())->AddComponent<Image>());
            }
            popup->star = GameObject::Create("Star", root.GetTransform())->AddComponent<Image>();
            // Starts grey, so a star in another material has been lit by the popup.
            popup->star->SetMaterial(grey);
            popup->UIGrayMaterial = grey;
            popup->activeAchievements = active;
            root.SetActive(false);
        });
        popups->_achievementProgressPopup = ObjectTemplate::Create("Progress", [this](GameObject& root) {
            auto* popup = root.AddComponent<AchievementProgressPopupUI>();
            GameObject* item = GameObject::Create("Item", root.GetTransform());
            popup->itemImages.emplace_back(item->AddComponent<Image>());
            // Receives the preferred size that the view works out from the picture; the tests read
            // it back from here.
            item->AddComponent<LayoutElement>();
            popup->completedObject = GameObject::Create("Done", root.GetTransform());
            popup->activeAchievements = active;
            root.SetActive(false);
        });
        popups->_achievementCompletePopup = ObjectTemplate::Create("Complete", [](GameObject& root) {
            root.AddComponent<AchievementCompletePopupUI>();
            root.SetActive(false);
        });
        popups->_achievementRewardPopup = ObjectTemplate::Create("Reward", [this](GameObject& root) {
            auto* popup = root.AddComponent<AchievementRewardPopupUI>();
            GameObject* icon = GameObject::Create("Icon", root.GetTransform());
            // One object is both picture and button, so a press on the icon itself closes the
            // popup.
            popup->_rewardIconImage = icon->AddComponent<Image>();
            popup->iconButton = icon->AddComponent<Button>();
            popup->_activeAchievements = active;
            root.SetActive(false);
        });
    }

    // Gives null both when the service shows nothing and when the popup is of another type.
    // Showing a kind again returns the same instance, which is why state carries over between two
    // calls.
    template <typename P> P* Show(Type type) { return dynamic_cast<P*>(popups->ShowPopup(type)); }
    // Which images are in colour, as "1" for colour and "0" for grey.
    std::string Colours(const std::vector<Weak<Image>>& images) const {
        // An image counts as grey only if its material is the very object the popup was given as
        // UIGrayMaterial. The result has one character per image, in list order.
        std::string shown;
        for (const Weak<Image>& image : images) shown += image->GetMaterial() == grey ? '0' : '1';
        return shown;
    }

    Runtime runtime;
    LogCapture log;
    LayeredUIController* layers = nullptr;
    PopupTemplateUI* popups = nullptr;
    ActorTemplate* milk = nullptr;
    AchievementCollection* active = nullptr;
    Material* grey = nullptr;
    CountedAchievement* achievement = nullptr;
};

// Count n colours the first n items and checks and leaves the rest grey, so 2 gives 110. The steps
// share one popup instance: going from 3 down to 1 turns two images grey again, while the star
// keeps the state it reached at 3.
TEST_F(AchievementPopupsTest, TheIncrementViewColoursOneItemPerCountAndTheStarOnlyAtTheMaximum) {
    struct Case {
        std::int32_t count;
        const char* colours;
        bool star;
    };
    // The star, once lit, stays lit in that instance.
    for (const Case& step : {Case{0, "000", false}, Case{2, "110", false}, Case{3, "111", true}, Case{1, "100", true}}) {
        SCOPED_TRACE(step.count);
        achievement->count = step.count;
        auto* popup = Show<AchievementIncrementPopupUI>(Type::AchievementIncrement);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Colours(popup->itemImages), step.colours);
        EXPECT_EQ(Colours(popup->checkImages), step.colours);
        EXPECT_EQ(popup->star->GetMaterial() != grey, step.star);
        for (const Weak<Image>& image : popup->itemImages) EXPECT_EQ(image->GetSprite(), milk->previewSprite.Get());
        popup->OnCloseClicked();
    }
}

TEST_F(AchievementPopupsTest, WithoutAnInventoryAchievementTheViewsKeepWhatTheyShowedLast) {
    achievement->count = 2;
    auto* popup = Show<AchievementIncrementPopupUI>(Type::AchievementIncrement);
    popup->OnCloseClicked();
    // The inventory achievement has to leave the collection first, so that the plain one becomes
    // the current achievement. That one tracks no item for the view to read, hence the 110 kept
    // from the earlier count of 2.
    active->Remove(achievement);
    auto* plain = GameObject::Create("plain")->AddComponent<Achievement>();
    active->Add(plain);
    EXPECT_EQ(Show<AchievementIncrementPopupUI>(Type::AchievementIncrement), popup);
    EXPECT_EQ(Colours(popup->itemImages), "110");
}

TEST_F(AchievementPopupsTest, TheProgressViewSizesThePictureAndMarksACompletedTask) {
    achievement->count = 1;
    auto* popup = Show<AchievementProgressPopupUI>(Type::AchievementProgress);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->completedObject->ActiveSelf());
    const auto* layout = popup->itemImages[0]->GetGameObject()->GetComponent<LayoutElement>();
    // The view sets a width of 200 and takes the height from the 100 x 50 sprite: 200 x 50 / 100 =
    // 100.
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 200);
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 100) << "the picture is half as high as wide";
    popup->OnCloseClicked();
    // The second showing reuses the instance, so `popup` still points at what is on screen. A
    // count of 3 out of 3 completes the task, where 1 out of 3 left the mark hidden.
    achievement->count = 3;
    Show<AchievementProgressPopupUI>(Type::AchievementProgress);
    EXPECT_TRUE(popup->completedObject->ActiveSelf());
}

// Authored lists that do not match, and a kind without a picture, are shown as far as they go.
TEST_F(AchievementPopupsTest, FewerChecksThanItemsAndAKindWithoutAPictureAreShownSafely) {
    achievement->count = 3;
    auto* increment = Show<AchievementIncrementPopupUI>(Type::AchievementIncrement);
    increment->OnCloseClicked();
    // The instance is cut down between two showings, leaving three items and one check. The count
    // of 2 then exceeds the checks, and only the one that exists is coloured.
    increment->checkImages.resize(1);
    achievement->count = 2;
    Show<AchievementIncrementPopupUI>(Type::AchievementIncrement);
    EXPECT_EQ(Colours(increment->itemImages), "110");
    EXPECT_EQ(Colours(increment->checkImages), "1");

    // The engine makes no sprite of no width; a kind without a picture leaves the size alone.
    milk->previewSprite = nullptr;
    auto* progress = Show<AchievementProgressPopupUI>(Type::AchievementProgress);
    ASSERT_NE(progress, nullptr);
    const auto* layout = progress->itemImages[0]->GetGameObject()->GetComponent<LayoutElement>();
    // -1 is LayoutElement's value for a size that is not set. This is the first progress popup in
    // the test, so no earlier size could be left over.
    EXPECT_EQ(layout->PreferredWidth(), -1);
    EXPECT_EQ(layout->PreferredHeight(), -1);
}

// The path runs from the completion popup's default button to the reward popup, which takes its
// icon from the current achievement's reward, and ends with a press on that icon.
TEST_F(AchievementPopupsTest, CompletionLeadsToTheRewardWhoseIconClosesIt) {
    auto* reward = Assets::Create<IconReward>("Reward");
    reward->_icon = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
    achievement->_reward = reward;
    auto* complete = Show<AchievementCompletePopupUI>(Type::AchievementComplete);
    ASSERT_NE(complete, nullptr);
    complete->OnDefaultButtonClicked();
    // Taken from the layer controller, because the completion popup opens its successor itself and
    // the test holds no pointer to it yet.
    auto* shown = dynamic_cast<AchievementRewardPopupUI*>(layers->ActiveLayer());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(layers->LayerCount(), 1) << "the reward takes the completion popup's place";
    EXPECT_EQ(shown->_rewardIconImage->GetSprite(), reward->_icon.Get());

    shown->iconButton->onClick.Invoke();
    EXPECT_EQ(layers->LayerCount(), 0);

    // Closed, the icon no longer listens; a reward-less achievement leaves the icon as it was.
    achievement->_reward = nullptr;
    // The same instance comes back with the icon of the first showing. One press closes it again,
    // and no error is logged along the way.
    EXPECT_EQ(Show<AchievementRewardPopupUI>(Type::AchievementReward), shown);
    EXPECT_EQ(shown->_rewardIconImage->GetSprite(), reward->_icon.Get());
    shown->iconButton->onClick.Invoke();
    EXPECT_EQ(layers->LayerCount(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
