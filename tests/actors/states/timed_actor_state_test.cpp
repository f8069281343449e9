// A timed state moves its actor on after its cooldown and keeps its countdown across a save:
// continued at once when the actor is already in the state, handed to the next entry otherwise.

#include "actors/states/timed_actor_state.h"

#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/settings/game_settings.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Engine;
using namespace Veltra;

class TimedActorStateTest : public ::testing::Test {
protected:
    TimedActorStateTest() {
        GameObject::Create("GameSettings")->AddComponent<GameSettings>();
        auto* idle = Assets::Create<ActorState>("idle");
        idle->SetID("idle");
        growing = Assets::Create<TimedActorState>("growing");
        growing->SetID("growing");
        growing->_changeCooldown = 2;
        growing->_changeStateID = std::string("ripe");
        auto* ripe = Assets::Create<ActorState>("ripe");
        ripe->SetID("ripe");
        auto* machine = Assets::Create<ActorStateMachine>("PlantMachine");
        machine->SetDefaultStates({idle, growing, ripe});
        kind = Assets::Create<ActorTemplate>("Plant");
        kind->stateMachine = machine;
        kind->defaultState = idle;
    }
    Base2DActor* Plant(const char* id) { return Farmyard::Testing::MakeActor(kind, id); }
    static TimedActorState* Growing(Base2DActor* plant) {
        for (const Weak<StateMachines::State>& state : plant->StateMachine()->States())
            if (auto* timed = dynamic_cast<TimedActorState*>(state.Get())) return timed;
        return nullptr;
    }
    static std::string Current(Base2DActor* plant) { return plant->StateMachine()->CurrentState()->ID(); }

    Runtime runtime;
    StorageContainer storage;
    TimedActorState* growing = nullptr;
    ActorTemplate* kind = nullptr;
};

TEST_F(TimedActorStateTest, MovesOnOnceItsCooldownHasPassed) {
    Base2DActor* plant = Plant("carrot");
    plant->ChangeState("growing");
    runtime.StepSeconds(1);
    EXPECT_NEAR(Growing(plant)->ProgressAmount(), 0.5f, 0.05f);
    EXPECT_EQ(Current(plant), "growing");
    runtime.StepSeconds(1.1);
    EXPECT_EQ(Current(plant), "ripe");
}

TEST_F(TimedActorStateTest, ACooldownOfZeroNeverMovesOn) {
    growing->_changeCooldown = 0;
    Base2DActor* plant = Plant("carrot");
    plant->ChangeState("growing");
    runtime.StepSeconds(1);
    EXPECT_EQ(Current(plant), "growing");
    EXPECT_EQ(Growing(plant)->ProgressAmount(), 0);
}

TEST_F(TimedActorStateTest, ASavedCountdownSurvivesAReloadWhicheverStateTheActorIsIn) {
    Base2DActor* before = Plant("before");
    before->ChangeState("growing");
    runtime.StepSeconds(1);
    std::shared_ptr<StorageChunk> chunk = storage.GetChunk("state:growing");
    Growing(before)->Save(chunk, before, {});
    EXPECT_NEAR(chunk->GetFloat("current_time"), 1, 0.05f);

    // Already in the state when it loads: it goes on from there.
    Base2DActor* inIt = Plant("in_it");
    inIt->ChangeState("growing");
    Growing(inIt)->Load(chunk, inIt, {});
    EXPECT_NEAR(Growing(inIt)->ProgressAmount(), 0.5f, 0.05f);

    // In another state when it loads, as a fresh actor is: entering the state takes it over.
    Base2DActor* fresh = Plant("fresh");
    Growing(fresh)->Load(chunk, fresh, {});
    fresh->ChangeState("growing");
    EXPECT_NEAR(Growing(fresh)->ProgressAmount(), 0.5f, 0.05f);
    runtime.StepSeconds(1.1);
    EXPECT_EQ(Current(fresh), "ripe");
    EXPECT_EQ(Current(inIt), "ripe");

    // Once left, its count is no longer anyone's: a later entry starts afresh.
    std::shared_ptr<StorageChunk> left = storage.GetChunk("state:left");
    Growing(fresh)->Save(left, fresh, {});
    EXPECT_EQ(left->GetFloat("current_time"), 0);
}

} // namespace
