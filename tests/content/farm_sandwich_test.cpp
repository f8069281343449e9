// The kitchen corner: the farmer and the vet ask for sandwiches, a tap on a bubble opens the
// panel, and the day's achievements come back in the next run of the same day.

#include "actors/characters/draggable_2d_character.h"
#include "content/content.h"
#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/storage_container.h"
#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_request.h"
#include "items/sandwich/sandwich_request_manager.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/selection/location_hud_ui.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

using FarmSandwiches = Farmyard::Testing::FarmWorld;

// Rebuilds the date from year, month and day alone, which drops the time of day, so two calls on
// the same day give the same text. It is compared with the slot's "__activeDay", hence the "G"
// format. The tests call it while a run is up, since the run's settings decide what day it is.
std::string Today() {
    const CivilTime now = DateText::ToCivil(Time::LocalNow());
    return DateText::Format(DateText::FromCivil({now.year, now.month, now.day}), "G");
}

// Reads the count first, then the numbered keys: a count of 2 reads "__activeAchievement_0" and
// "__activeAchievement_1". No chunk or no count gives an empty list. A missing id becomes an empty
// string and keeps its place, so the size still equals the stored count.
std::vector<std::string> ActiveIds(StorageContainer& slot) {
    std::vector<std::string> ids;
    if (!slot.HasChunk("__achievements")) return ids;
    std::shared_ptr<StorageChunk> chunk = slot.GetChunk("__achievements");
    const int count = chunk->GetInt("__activeAchievementCount", 0);
    for (int i = 0; i < count; ++i) ids.push_back(chunk->GetString("__activeAchievement_" + std::to_string(i), ""));
    return ids;
}

TEST_F(FarmSandwiches, ATapOnABubbleShowsTheRequestLarge) {
    auto* manager = GameObject::Find("SandwichRequests")->GetComponent<SandwichRequestManager>();
    // Long enough for two ticks of the manager, so that both the vet and the farmer have a request
    // by now.
    runtime.StepSeconds(10.5);
    SandwichRequest* request = manager->RequestOf(Find<Draggable2DCharacter>("vet"));
    ASSERT_NE(request, nullptr) << "the second one asks by the second tick";
    ASSERT_NE(manager->RequestOf(Find<Draggable2DCharacter>("farmer")), nullptr);

    const Vector3 bubble = request->RequestBubbleBase->GetTransform()->Position();
    Tap(Screen({bubble.x, bubble.y + 0.6f}));
    GameObject* panel = manager->SandwichRequestPanel.Get();
    ASSERT_TRUE(panel->ActiveInHierarchy());
    const std::vector<SandwichMakerData*> requested = request->RequestedIngredients();
    // Both sizes are asserted before the loop, which indexes the two lists together up to 3.
    ASSERT_EQ(requested.size(), 4u);
    ASSERT_EQ(manager->IngredientSpread.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        Image* picture = manager->IngredientSpread[i].Get();
        EXPECT_TRUE(picture->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(picture->GetSprite(), requested[i]->itemSprite.Get()) << i;
    }
    // The order is bread, filling, another filling, bread. These are pointer comparisons, so both
    // ends must be the very same bread asset.
    EXPECT_TRUE(requested[0]->isBread && requested[0] == requested[3]);
    EXPECT_NE(requested[1], requested[2]);

    // Its X, at the card's top right.
    Tap({980, 470});
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// The HUD's three stars, "x" white (reached) and "-" black.
std::string Stars(const UI::LocationHUDUI& hud) {
    std::string shown;
    // Goes from star 1 to star 3, so "x--" means that just the first is reached. Only exact white
    // counts; a star caught partway through a colour fade would read as "-".
    for (const Weak<Image>* star : {&hud._achievementStar1, &hud._achievementStar2, &hud._achievementStar3})
        shown += (*star)->GetColor() == Color(1, 1, 1, 1) ? "x" : "-";
    return shown;
}

// The collection also holds tasks that are not on show, so the first enabled one in list order is
// taken as the one shown. Null when none is enabled.
Achievement* Shown(const UI::LocationHUDUI& hud) {
    for (Achievement* achievement : hud._activeAchievements->Items())
        if (achievement->IsActiveAndEnabled()) return achievement;
    return nullptr;
}

TEST_F(FarmSandwiches, TheStarsShowTheFirstTasksStepsAndTheNextTaskOnceItIsComplete) {
    auto* hud = FindObjectOfType<UI::LocationHUDUI>();
    Achievement* first = Shown(*hud);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hud->_achievementButton->ActiveInHierarchy());
    EXPECT_EQ(Stars(*hud), "---");
    // One step of three lights one star, and the log line confirms the 1/3.
    first->IncrementCount();
    EXPECT_EQ(Stars(*hud), "x--");
    EXPECT_TRUE(log.Contains("[LocationHUDUI] achievement " + first->GetGameObject()->GetName() + " is now 1/3"));
    first->IncrementCount();
    // The second and third steps complete the task, so the HUD should move to another one, with
    // its stars black again. From here `first` serves only as a pointer to compare.
    first->IncrementCount();
    EXPECT_FALSE(hud->_activeAchievements->Contains(first)) << "a completed task leaves the active ones";
    Achievement* next = Shown(*hud);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(Stars(*hud), "---");
    // Five tasks are active at the start of a day, and one has just been completed.
    EXPECT_EQ(hud->_activeAchievements->Count(), 4);
}

TEST(FarmAchievements, TheDaysFiveComeBackTheSameDayAndAreRenewedTheNext) {
    // Twelve seconds on the farm, then a tap on the farmer's bubble.
    const std::string session = Farmyard::Testing::SeedSession("sandwich_request.txt");
    Farmyard::Testing::TempFolder played("farm_sandwich_days");
    std::string today;
    std::vector<std::string> chosen;
    // The folder outlives both rounds, so the second run starts from the slot the first one wrote.
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        {
            Farmyard::Testing::SessionRun run(session, played);
            run.runtime.StepFrames(1500);
            EXPECT_NE(GameObject::Find("SandwichRequestPanel"), nullptr) << "the tap opened the panel";
            today = Today();
            EXPECT_TRUE(run.QuitAndSave());
            EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
            // Only the first run may choose achievements; the second must find them in the slot.
            EXPECT_EQ(run.log.Contains("[Bootstrap] No achievements active"), runNumber == 1);
        }
        std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
        const std::vector<std::string> ids = ActiveIds(*slot);
        EXPECT_EQ(ids.size(), 5u);
        // With the size check above, five distinct values mean that no achievement was chosen
        // twice.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);
        EXPECT_EQ(slot->GetChunk("__achievements")->GetString("__activeDay", ""), today);
        // The first round compares the list with itself; the second is the real check, of both the
        // ids and their order.
        if (runNumber == 1) chosen = ids;
        EXPECT_EQ(ids, chosen);
    }

    // The next day a new set is chosen.
    RuntimeSettings settings;
    settings.dataPath = played.Path().string();
    // Starts the clock 86400 seconds later on the same folder, so the slot still carries the
    // previous day's date.
    settings.utcStartUnixSeconds += 24 * 60 * 60;
    std::string tomorrow;
    {
        Runtime next(settings);
        LogCapture log;
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
        tomorrow = Today();
        EXPECT_TRUE(SaveOnQuit::QuitAndFinishSaving(next));
        EXPECT_TRUE(log.Contains("[Bootstrap] No achievements active; selecting new ones..."));
    }
    EXPECT_NE(tomorrow, today);
    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    // Checks the number and the day only; the ids are not compared with the previous day's.
    EXPECT_EQ(ActiveIds(*slot).size(), 5u);
    EXPECT_EQ(slot->GetChunk("__achievements")->GetString("__activeDay", ""), tomorrow);
}

} // namespace
