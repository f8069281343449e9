// The farm's east end: the watering can carried over the sprouting carrots for 2 s sets them
// growing, and a run that ends mid-growth leaves their growth time in the slot for the next
// run; the saw carried against the standing tree fells it. Both are played as sessions.

#include "tests/content/farm_world.h"

#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"
#include "abilities/states/plant_growth_states.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// The session's last frame: 2 s of watering are over and the carrots grow.
constexpr int kWateringFrames = 1300;

TEST(FarmGrowthSessionTest, CarrotsWateredForTwoSecondsGrowOnFromWhereTheLastRunLeftThem) {
    Farmyard::Testing::TempFolder played("farm_watering");
    float saved = -1;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("watering.txt"), played);
        // Held over the carrots, the can is heard pouring.
        run.runtime.StepFrames(1060);
        bool pouring = false;
        for (const NotifyStateOverlap2DAbility* ability : FindObjectsOfType<NotifyStateOverlap2DAbility>())
            pouring = pouring || ability->IsPlayingOnce();
        EXPECT_TRUE(pouring);
        run.runtime.StepFrames(kWateringFrames - 1060);
        auto* sprouts = GameObject::Find("Sprouts")->GetComponent<Actor>();
        EXPECT_EQ(StateOf(sprouts), "sprouts.growing") << run.LogText();
        auto* can = GameObject::Find("WateringCan")->GetComponent<Actor>();
        EXPECT_EQ(StateOf(can), "can.full") << "one pour of three: it is not empty";
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    std::shared_ptr<StorageChunk> crop = slot->GetChunk("actor:so:farm.sprouts");
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->GetString("current_state"), "sprouts.growing");
    saved = crop->GetChunk("state:sprouts.growing")->GetFloat("current_time");
    EXPECT_GT(saved, 1.0f);
    EXPECT_LT(saved, 20.0f) << "saved mid-growth";

    // The next run's crop takes the saved time on where it left off.
    Farmyard::Testing::NextStart nextStart(played.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    auto* sprouts = GameObject::Find("Sprouts")->GetComponent<Actor>();
    ASSERT_EQ(StateOf(sprouts), "sprouts.growing");
    auto* growing = dynamic_cast<PlantGrowthState*>(sprouts->StateMachine()->CurrentState());
    ASSERT_NE(growing, nullptr);
    EXPECT_GE(growing->CurrentTime(), saved);
    EXPECT_LT(growing->CurrentTime(), saved + 2.0f);
    EXPECT_TRUE(log.Contains("[PlantGrowthState] loaded growth time"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(FarmGrowthSessionTest, TheSawFellsTheTreeAndTheSlotKeepsItFelled) {
    Farmyard::Testing::TempFolder played("farm_saw_tree");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("saw_tree.txt"), played);
        run.runtime.StepFrames(1100);
        EXPECT_EQ(StateOf(GameObject::Find("Tree")->GetComponent<Actor>()), "tree.felled") << run.LogText();
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    ASSERT_TRUE(slot->GetChunk("actor:so:farm.tree"));
    EXPECT_EQ(slot->GetChunk("actor:so:farm.tree")->GetString("current_state"), "tree.felled");
}

} // namespace
