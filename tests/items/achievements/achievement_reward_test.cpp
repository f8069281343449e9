// What a daily task gives and how the counting kinds count: the reward comes once, on the step
// that completes the task and before its completion is told; the random pool picks by the
// task's seed and gives nothing from an empty list; the inventory kind counts new highs only.

#include "items/achievements/achievement_random_reward_pool.h"
#include "items/achievements/inventory_increment_achievement.h"
#include "items/achievements/unlock_achievement_reward.h"

#include "actors/actor_template.h"
#include "content/content.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/unlock_utils.h"
#include "items/achievements/achievement_pool.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// The game started to its main menu: a save slot, the pool and the game mode are up.
class AchievementRewards : public ::testing::Test {
protected:
    // Runs after the runtime and the log are built. The pool is looked up only after the arrival,
    // when the content has been started.
    AchievementRewards() {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        EXPECT_TRUE(Farmyard::Testing::ArriveIn(runtime, "MainMenu"));
        pool = Assets::Find<AchievementPool>("AchievementPool");
    }

    // Builds a one-off template and activates it through the pool, so the task takes the same way
    // as the game's own. The fields are set inside the builder and dress runs last, so it can
    // replace any of them. The result is null when the activated achievement is not an A.
    template <typename A = Achievement>
    A* Activate(const std::string& id, AchievementReward* reward, std::function<void(A&)> dress = nullptr) {
        auto* made = ObjectTemplate::Create(id, [id, reward = Weak<AchievementReward>(reward), dress](GameObject& root) {
            auto* achievement = root.AddComponent<A>();
            achievement->_id = id;
            achievement->_reward = reward;
            if (dress) dress(*achievement);
        });
        return dynamic_cast<A*>(pool->ActivateAchievement(made, true));
    }

    Runtime runtime;
    LogCapture log;
    AchievementPool* pool = nullptr;
};

// The task completes on its third step: after two nothing has been told or unlocked, the third
// does both, and the fourth adds nothing. One entry in each list therefore proves that neither the
// reward nor the completion came twice.
TEST_F(AchievementRewards, TheUnlockComesOnceOnTheCompletingStepBeforeCompletionIsTold) {
    auto* reward = Assets::Create<UnlockAchievementReward>("TestUnlock");
    reward->_unlockKey = std::string("unlocks.test.reward");
    auto* unlocked = Assets::Create<StringGameEvent>("TestRewardUnlocked");
    reward->_onRewardUnlocked = unlocked;
    std::vector<std::string> told;
    unlocked->AddListener([&told](const std::string& key, Object*) { told.push_back(key); });
    auto* completed = Assets::Create<VoidGameEvent>("TestCompleted");
    std::vector<bool> unlockedWhenCompleted;
    // Notes whether the key is unlocked at the very moment completion is told. Looking afterwards
    // could not show which of the two came first.
    completed->AddListener([&](Object*) { unlockedWhenCompleted.push_back(UnlockUtils::IsKeyUnlocked("unlocks.test.reward")); });

    // The std::function is spelled out because A is deduced from it; a bare lambda would not
    // compile here.
    Achievement* task = Activate("reward_task", reward, std::function<void(Achievement&)>([completed](Achievement& a) {
                                     a.onAchievementComplete = completed;
                                 }));
    ASSERT_NE(task, nullptr);
    task->IncrementCount();
    task->IncrementCount();
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(UnlockUtils::IsKeyUnlocked("unlocks.test.reward"));
    task->IncrementCount();
    task->IncrementCount(); // past the maximum: nothing more
    EXPECT_EQ(told, std::vector<std::string>{"unlocks.test.reward"});
    EXPECT_EQ(unlockedWhenCompleted, std::vector<bool>{true});
}

TEST_F(AchievementRewards, TheRandomPoolPicksByTheTasksSeedAndGivesNothingFromAnEmptyList) {
    std::vector<Weak<ActorTemplate>> kinds;
    for (const char* name : {"Egg", "Milk", "Carrot", "Apple"})
        kinds.emplace_back(Assets::Find<ActorTemplate>(name)); // the counted kinds
    // Two pools share one list so that their picks can be compared: the first is tied to the task
    // by activation, the second is set up with it by hand.
    auto* first = Assets::Create<AchievementRandomRewardPool>("FirstPool");
    first->_allPossibleActorTemplates = kinds;
    auto* again = Assets::Create<AchievementRandomRewardPool>("AgainPool");
    again->_allPossibleActorTemplates = kinds;
    auto* empty = Assets::Create<AchievementRandomRewardPool>("EmptyPool");
    // Makes sure the last name was found, so the picks below are not made from a list that ends in
    // an empty entry.
    ASSERT_TRUE(kinds.back());

    Achievement* task = Activate("seeded_task", first);
    ASSERT_NE(task, nullptr);
    again->SetUpAchievement(task, nullptr);
    // Both pools take over the task's seed. With the same seed and the same list they have to pick
    // the same template.
    EXPECT_EQ(first->randomSeed, task->RandomSeed);
    EXPECT_EQ(again->randomSeed, first->randomSeed);
    ASSERT_NE(first->GetRandomTemplate(), nullptr);
    EXPECT_EQ(again->GetRandomTemplate(), first->GetRandomTemplate());
    // Kept once picked, whatever the seed says later.
    first->randomSeed += 1;
    EXPECT_EQ(first->GetRandomTemplate(), again->GetRandomTemplate());

    // From here on only the empty pool is looked at, so the error count at the end covers it
    // alone.
    log.Clear();
    Achievement* emptyTask = Activate("empty_reward_task", empty);
    ASSERT_NE(emptyTask, nullptr);
    EXPECT_EQ(empty->GetRandomTemplate(), nullptr);
    EXPECT_EQ(empty->Icon(), nullptr);
    // Three steps complete the task, which is when the reward is due. With nothing to give, the
    // task must still reach 3 and log no error.
    for (int i = 0; i < 3; ++i) emptyTask->IncrementCount();
    runtime.StepFrames(3);
    EXPECT_EQ(emptyTask->GetCurrentCount(), 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(AchievementRewards, TheInventoryKindCountsEachNewHighOfItsOwnIdOnly) {
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    // Set before the task is activated, so the 5 already held become its starting high and do not
    // count as progress.
    mode->SetInventoryStat("milk", 5, false);
    // With A named outright the lambda converts to the std::function by itself.
    auto* task = Activate<InventoryIncrementAchievement>(
        "milk_task", nullptr, [](InventoryIncrementAchievement& a) { a._InventoryItemToTrack = Assets::Find<ActorTemplate>("Milk"); });
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->itemCount, 5);
    // Starting from 5, the 6 is a new high and counts once, 3 and 4 stay below it, and 7 counts
    // again. That makes 2 steps and a high of 7; the rise from 4 to 7 is one step, not three.
    for (int count : {6, 3, 4, 7}) {
        mode->SetInventoryStat("milk", count, false);
        task->OnInventoryCountChanged(mode, "milk");
        // A change reported for another id must add nothing, even right after a new high of its
        // own.
        task->OnInventoryCountChanged(mode, "apple");
    }
    EXPECT_EQ(task->GetCurrentCount(), 2);
    EXPECT_EQ(task->itemCount, 7);
}

} // namespace
