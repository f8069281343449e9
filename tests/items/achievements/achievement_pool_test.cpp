/*
 * Checks how daily achievements are drawn, counted, saved and restored. The draw tests build small
 * pools by hand, from templates that do or do not join the active collection. The others start the
 * game to its main menu and work on the pool that start-up filled, reading and writing the save
 * chunk "__achievements" directly to set up a state. Counts, seeds and the saved day all live in
 * that chunk, so a value written there is what the next call on the achievement or the pool sees.
 */
#include "items/achievements/achievement_pool.h"

#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"

#include "content/content.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "flow/save/save_manager.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Makes a template whose achievement joins the given collection, or none when null is passed. The
// collection is held weakly, so the template does not keep it alive.
ObjectTemplate* AchievementKind(const std::string& id, AchievementCollection* joins) {
    return ObjectTemplate::Create(id, [id, joins = Weak<AchievementCollection>(joins)](GameObject& root) {
        auto* achievement = root.AddComponent<Achievement>();
        achievement->_id = id;
        achievement->_activeAchievements = joins;
    });
}

// Gives the ids in the collection's own order, so comparing two results also compares order.
std::vector<std::string> Ids(const AchievementCollection& collection) {
    std::vector<std::string> ids;
    for (Achievement* achievement : collection.Items()) ids.push_back(achievement->ID());
    return ids;
}

// Four templates are enough for a request of three, so the draw starts, but only one of them can
// ever raise the active count. It has to stop once all four were tried instead of drawing on for
// the missing two.
TEST(AchievementDraw, EndsWhenEveryTemplateWasTriedWithoutFillingTheCollection) {
    Runtime runtime;
    LogCapture log;
    auto* active = Assets::Create<AchievementCollection>("Active");
    auto* pool = Assets::Create<AchievementPool>("Pool");
    pool->activeAchievements = active;
    // Two never join the collection, one has no achievement at all.
    pool->achievements = {AchievementKind("joins", active), AchievementKind("loner", nullptr),
                          AchievementKind("another_loner", nullptr), ObjectTemplate::Create("empty", [](GameObject&) {})};
    pool->ActivateRandomAchievements(3, true);
    EXPECT_EQ(Ids(*active), std::vector<std::string>{"joins"});
    EXPECT_TRUE(log.Contains("every achievement was drawn and only 1 of 3 are active", LogLevel::Error));
}

// With 5 asked for and 3 there, nothing is left to chance: all three are activated in the order of
// the list, and the log names both numbers.
TEST(AchievementDraw, TooSmallAPoolActivatesEveryTemplate) {
    Runtime runtime;
    LogCapture log;
    auto* active = Assets::Create<AchievementCollection>("Active");
    auto* pool = Assets::Create<AchievementPool>("Pool");
    pool->activeAchievements = active;
    pool->achievements = {AchievementKind("a", active), AchievementKind("b", active), AchievementKind("c", active)};
    pool->ActivateRandomAchievements(5, true);
    EXPECT_EQ(Ids(*active), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(log.Contains("[AchievementPool] not enough achievements to activate full count; 5/3", LogLevel::Error));
}

// The game's own pool, after the start-up chose today's five.
class GameAchievements : public ::testing::Test {
protected:
    // The runtime and the log are already built here, although they are declared further down.
    // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a constructor.
    GameAchievements() {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        EXPECT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MainMenu"));
        pool = Assets::Find<AchievementPool>("AchievementPool");
        active = pool->activeAchievements.Get();
    }

    StorageChunk& Chunk() { return *SaveManager::Instance()->ActiveSlot()->Storage()->GetChunk("__achievements"); }
    // Rebuilds the date from year, month and day alone, so two moments of one day give the same
    // text, in the format the saved day is compared in.
    static std::string Day(DateTime at) {
        CivilTime civil = DateText::ToCivil(at);
        return DateText::Format(DateText::FromCivil({civil.year, civil.month, civil.day}), "G");
    }

    Runtime runtime;
    LogCapture log;
    AchievementPool* pool = nullptr;
    AchievementCollection* active = nullptr;
};

TEST_F(GameAchievements, IncrementCountStopsAtTheMaximum) {
    ASSERT_EQ(active->Count(), 5);
    Achievement* achievement = active->At(0);
    std::vector<std::string> raised;
    Assets::Find<IntGameEvent>("AchievementIncremented")->AddListener([&raised](const int& count, Object*) {
        raised.push_back("incremented " + std::to_string(count));
    });
    Assets::Find<VoidGameEvent>("AchievementCompleted")->AddListener([&raised](Object*) { raised.push_back("completed"); });
    // The maximum is 3. From 2 the step reaches it and raises the count first, then the
    // completion; from 3 the count stays and nothing is raised, so completion is not told twice.
    struct Case {
        int from, to;
        std::vector<std::string> raised;
    };
    const Case cases[] = {
        {0, 1, {"incremented 1"}},
        {2, 3, {"incremented 3", "completed"}},
        {3, 3, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.from);
        // The count is read from the chunk under the achievement's id, so this sets the starting
        // point without raising events.
        Chunk().SetInt(achievement->ID(), test.from);
        raised.clear();
        achievement->IncrementCount();
        EXPECT_EQ(achievement->GetCurrentCount(), test.to);
        EXPECT_EQ(raised, test.raised);
    }
    EXPECT_EQ(achievement->GetCurrentIncrement(), 3);
}

TEST_F(GameAchievements, ASeedIsDrawnOncePerId) {
    Achievement* achievement = active->At(0);
    ASSERT_NE(achievement, nullptr);
    const int seed = achievement->SeedRandom();
    EXPECT_EQ(Chunk().GetInt(achievement->ID() + "_randomseed", -1), seed);
    // A value that differs from the drawn one tells the two apart: a fresh draw would hardly
    // return it, a read from the save must.
    Chunk().SetInt(achievement->ID() + "_randomseed", seed + 1);
    EXPECT_EQ(achievement->SeedRandom(), seed + 1) << "the stored one is taken";
    EXPECT_EQ(achievement->RandomSeed, seed + 1);
}

TEST_F(GameAchievements, TheSetSavedTodayIsRestoredOnlyToday) {
    ASSERT_EQ(active->Count(), 5);
    const std::vector<std::string> chosen = Ids(*active);
    pool->Save();
    EXPECT_EQ(Chunk().GetInt("__activeAchievementCount", 0), 5);
    // Taken once, so that all rows and the last check are built from the same moment.
    const DateTime now = Time::LocalNow();
    struct Case {
        const char* name;
        std::string day;
        bool nextDay;
        int restored;
    };
    // TestNextDay moves the pool's idea of today one day on. A set saved today then counts as old
    // and restores 0, while one dated tomorrow restores all 5. Text that is no date is treated
    // like an old day.
    const Case cases[] = {
        {"today", Day(now), false, 5},
        {"yesterday", Day(now - std::chrono::hours(24)), false, 0},
        {"unreadable", "not a day", false, 0},
        {"today, tested as tomorrow", Day(now), true, 0},
        {"tomorrow, tested as tomorrow", Day(now + std::chrono::hours(24)), true, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Only the day is changed; the saved ids and their count stay, so the day alone decides
        // what comes back.
        Chunk().SetString("__activeDay", test.day);
        pool->TestNextDay = test.nextDay;
        EXPECT_EQ(pool->Initialize(nullptr, true), test.restored);
        runtime.Step(); // the ones let go end with the frame
        EXPECT_EQ(Ids(*active), test.restored ? chosen : std::vector<std::string>{});
    }

    // A save with none active keeps the list and the day it had.
    pool->Initialize(nullptr, false);
    runtime.Step();
    // Nothing is active at this point, and writing that out would replace the saved five with an
    // empty set.
    pool->Save();
    EXPECT_EQ(Chunk().GetInt("__activeAchievementCount", 0), 5);
    // This is the day of the last row above, the last one written to the chunk.
    EXPECT_EQ(Chunk().GetString("__activeDay", ""), Day(now + std::chrono::hours(24)));
}

} // namespace
