/*
 * Builds the daily tasks as object templates that share one active collection and two events, and
 * the HUD stars that report on them. Registration creates the shared assets under fixed names and
 * the HUD code later finds them by those names, so registration has to run first or the HUD is
 * handed nulls. A template only describes a task: its function runs when an object is made from
 * it, long after registration has returned, which is why it carries its own id and weak references
 * to the shared assets.
 */
#include "content/achievements.h"

#include "content/game_modes.h"
#include "content/ui_building.h"

#include "actors/actor_template.h"

#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"
#include "items/achievements/achievement_pool.h"
#include "items/achievements/inventory_increment_achievement.h"
#include "ui/popups/show_popup.h"
#include "ui/selection/location_hud_ui.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {
const char* const kActiveAchievements = "ActiveAchievements";
const char* const kAchievementIncremented = "AchievementIncremented";
const char* const kAchievementCompleted = "AchievementCompleted";
const char* const kFeedTheCow = "feed_the_cow";

// A step for each new high of the counted milk, told by the game mode's changed event.
Achievement* MilkCounted(GameObject& root) {
    auto* listener = root.AddComponent<GameEventListener<std::string>>();
    auto* achievement = root.AddComponent<InventoryIncrementAchievement>();
    achievement->_InventoryItemToTrack = Assets::Find<ActorTemplate>("Milk");
    // Found or created by name, so it doesn't matter whether this or another user of the event
    // comes first: both end up with the same asset.
    Weak<StringGameEvent> changed = Assets::Find<StringGameEvent>(kInventoryCountChanged);
    if (!changed) changed = Assets::Create<StringGameEvent>(kInventoryCountChanged);
    listener->gameEvent = changed;
    // The listener holds the achievement weakly, so an event raised after the achievement is gone
    // does nothing.
    listener->response.Add([achievement = Weak<InventoryIncrementAchievement>(achievement)](const std::string& id) {
        // The event carries just the item's id, so there is no sender to pass on and the first
        // argument is null.
        if (achievement) achievement->OnInventoryCountChanged(nullptr, id);
    });
    return achievement;
}
} // namespace

AchievementPool* RegisterAchievementAssets() {
    auto* pool = Assets::Create<AchievementPool>("AchievementPool");
    auto* active = Assets::Create<AchievementCollection>(kActiveAchievements);
    pool->activeAchievements = active;
    auto* incremented = Assets::Create<IntGameEvent>(kAchievementIncremented);
    auto* completed = Assets::Create<VoidGameEvent>(kAchievementCompleted);
    // Each id names both the template and the achievement made from it. Only the first one counts
    // something by itself; the others are plain achievements.
    for (const char* id : {"feed_the_cow", "plant_carrots", "bake_bread", "wash_dishes", "catch_a_fish", "drive_tractor"}) {
        Weak<AchievementCollection> joins = active;
        Weak<IntGameEvent> onIncrement = incremented;
        Weak<VoidGameEvent> onComplete = completed;
        pool->achievements.emplace_back(
            ObjectTemplate::Create(id, [id = std::string(id), joins, onIncrement, onComplete](GameObject& root) {
                // The captured id is a std::string, so this compares the text and not the
                // pointers. A changed spelling in the list above would quietly turn the milk task
                // into a plain one.
                Achievement* achievement = id == kFeedTheCow ? MilkCounted(root) : root.AddComponent<Achievement>();
                achievement->_id = id;
                // Three steps of one: the HUD's three stars.
                achievement->_maxCount = 3;
                achievement->_countPerIncrement = 1;
                achievement->_activeAchievements = joins;
                achievement->onAchievementIncremented = onIncrement;
                achievement->onAchievementComplete = onComplete;
            }));
    }
    return pool;
}

AchievementCollection* ActiveAchievements() { return Assets::Find<AchievementCollection>(kActiveAchievements); }

void BuildAchievementStars(Transform* hud, UI::LocationHUDUI* hudLayer) {
    GameObject* button = UIRect("Achievement", hud, {0, 1}, {0, 1}, {200, 70}, {180, -145});
    auto* backing = button->AddComponent<Image>();
    backing->SetColor(Color(0.98f, 0.92f, 0.75f, 0.9f));
    // A tap on the stars shows how far the task has come.
    auto* progress = button->AddComponent<UI::ShowPopup>();
    progress->popupType = UI::PopupTemplateUI::TemplateType::AchievementProgress;
    // The popup component sits on the same button, and the weak reference keeps a late click from
    // reaching a destroyed one.
    button->AddComponent<Button>()->onClick.Add([show = Weak<UI::ShowPopup>(progress)] {
        if (show) show->Show();
    });
    Sprite* star = SvgPictures::Load("ui/star");
    int i = 0;
    // Pointers to the HUD's fields, in order from left to right. With i at 0, 1 and 2 the stars
    // stand at x -62, 0 and 62; each is 56 wide, which leaves gaps of 6 and a row of 180 inside
    // the 200 of the button.
    for (Weak<Image>* field : {&hudLayer->_achievementStar1, &hudLayer->_achievementStar2, &hudLayer->_achievementStar3}) {
        GameObject* slot = UIRect("Star", button->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56},
                                  {static_cast<float>(i++ - 1) * 62, 0});
        auto* picture = slot->AddComponent<Image>();
        picture->SetSprite(star);
        // The stars lie over the button, so they must let taps through to it.
        picture->SetRaycastTarget(false);
        *field = picture;
    }
    hudLayer->_achievementButton = button;
    hudLayer->_activeAchievements = ActiveAchievements();
    hudLayer->_achievementIncremented = Assets::Find<IntGameEvent>(kAchievementIncremented);
    hudLayer->_achievementCompleted = Assets::Find<VoidGameEvent>(kAchievementCompleted);
}

} // namespace Farmyard::Content
