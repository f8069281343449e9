// Every 20 s of game time the drain state of the actor drains one count; another state is
// left alone.

#include "actors/presentation/notify_state_over_time.h"

#include "abilities/states/container_states.h"
#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/settings/game_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(NotifyStateOverTimeTest, TheDrainStateDrainsOneCountEveryTwentySecondsAndOtherStatesNothing) {
    Runtime runtime;
    LogCapture log;
    GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    auto* trough = Assets::Create<TimedDrainContainerState>("full");
    trough->SetID("full");
    trough->_maxCount = 5;
    trough->_emptyStateID = std::string("empty");
    auto* idle = Assets::Create<ActorState>("idle");
    idle->SetID("idle");
    auto* empty = Assets::Create<ActorState>("empty");
    empty->SetID("empty");
    auto* machine = Assets::Create<ActorStateMachine>("TroughMachine");
    machine->SetDefaultStates({trough, idle, empty});
    auto* kind = Assets::Create<ActorTemplate>("TroughKind");
    kind->stateMachine = machine;
    kind->defaultState = trough;

    GameObject* object = GameObject::Create("Trough");
    // Kept inactive until the template and the actor reference are set, so neither component comes
    // on half configured.
    object->SetActive(false);
    auto* actor = object->AddComponent<Base2DActor>();
    actor->_template = kind;
    object->AddComponent<NotifyStateOverTime>()->actor = actor;
    object->SetActive(true);
    runtime.Step();
    // The state is read back from the actor's own machine because that machine works on clones:
    // the count of the authored trough would not show the drain. The cast gives null if the actor
    // is in any other kind of state, and the assertion then stops the test before the pointer is
    // used.
    auto* draining = dynamic_cast<TimedDrainContainerState*>(actor->StateMachine()->CurrentState());
    ASSERT_NE(draining, nullptr);
    EXPECT_EQ(draining->CurrentCount(), 5);

    // 19.9 s stops just short of the first drain; 0.2 s more makes 20.1 and the count falls from 5
    // to 4. Another 20 s ends at 40.1, past the second drain at 40, so it reads 3.
    runtime.StepSeconds(19.9);
    EXPECT_EQ(draining->CurrentCount(), 5);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(draining->CurrentCount(), 4);
    runtime.StepSeconds(20);
    EXPECT_EQ(draining->CurrentCount(), 3);

    actor->ChangeState("idle");
    // Long enough for two more drains had the actor stayed in the drain state, at 60 and 80 s of a
    // run that ends near 85.
    runtime.StepSeconds(45);
    EXPECT_EQ(draining->CurrentCount(), 3) << "left alone while idle";
}

} // namespace
