// The controller states that run one interaction from the player blackboard: the modal one with
// dragging off while it runs, the auto-interact one on the controller's own pawn.

#include "abilities/controllers/auto_interact_player_controller_state.h"
#include "abilities/controllers/controller.h"
#include "abilities/controllers/controller_state.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/modal_interaction_player_controller_state.h"
#include "abilities/controllers/player_controller_blackboard.h"
#include "abilities/interactions/actor_interaction.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel_config.h"
#include "engine/core/log.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

// A state with no behaviour of its own. It serves twice, as the default to return to and as
// another place to go.
class Idle : public Engine::AssetType<Idle, ControllerState> {};

// Runs for `frames` frames.
class Lasting : public ActorInteraction {
public:
    // Read once when the interaction starts, so a test that wants another length sets it
    // beforehand.
    int frames = 3;

protected:
    Routine InteractionRoutine(Weak<Actor>) override { return Last(frames); }

private:
    // Static with the count passed by value, so the suspended coroutine holds its own copy and
    // never reaches back into the component.
    static Routine Last(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
    }
};

class InteractionStatesTest : public ::testing::Test {
protected:
    InteractionStatesTest() {
        auto* idle = Assets::Create<Idle>("Idle");
        idle->SetID("idle");
        auto* other = Assets::Create<Idle>("Other");
        other->SetID("other");
        modal = Assets::Create<ModalInteractionPlayerControllerState>("Modal");
        modal->SetID("modal");
        modal->_defaultStateID = std::string("idle");
        modal->_dragConfig = config;
        auto* defaultID = Assets::Create<StringVariable>("DefaultID");
        defaultID->SetValue("idle");
        autoInteract = Assets::Create<AutoInteractPlayerControllerState>("Auto");
        autoInteract->SetID("auto");
        // This state takes its default ID through a variable asset, whereas the modal one holds
        // the string directly.
        autoInteract->_defaultStateID = defaultID;
        auto* machine = Assets::Create<ControllerStateMachine>("Machine");
        machine->SetDefaultStates({idle, other, modal, autoInteract});
        machine->SetBlackboard(Assets::Create<PlayerControllerBlackboard>("Board"));
        GameObject* object = GameObject::Create("Player");
        // Kept inactive until the machine is assigned, so that activation finds it in place.
        object->SetActive(false);
        controller = object->AddComponent<Controller>();
        controller->_stateMachine = machine;
        object->SetActive(true);
        runtime.Step();
        // No default state ID was given to the controller, so the starting state is chosen by
        // hand.
        controller->ChangeState("idle");
        button = Farmyard::Testing::MakeActor(Assets::Create<ActorTemplate>("Button"), "button");
        pawn = Farmyard::Testing::MakeActor(Assets::Create<ActorTemplate>("Pawn"), "pawn");
        press = button->GetGameObject()->AddComponent<Lasting>();
    }
    // Goes through the controller's current machine instead of keeping the blackboard made in the
    // constructor, so the tests write to the one the running states read. Null if the blackboard
    // is of another type.
    PlayerControllerBlackboard* Board() const {
        return dynamic_cast<PlayerControllerBlackboard*>(controller->StateMachine()->Blackboard());
    }

    Runtime runtime;
    LogCapture log;
    // Initialised before the constructor body runs, which hands it to the modal state. It stands
    // after runtime because members are built in the order they are declared.
    HoistelConfig* config = HoistelConfig::Create(static_cast<const HoistelConfig*>(nullptr));
    ModalInteractionPlayerControllerState* modal = nullptr;
    AutoInteractPlayerControllerState* autoInteract = nullptr;
    Controller* controller = nullptr;
    Base2DActor* button = nullptr;
    Base2DActor* pawn = nullptr;
    Lasting* press = nullptr;
};

TEST_F(InteractionStatesTest, AModalInteractionKeepsDraggingOffWhileItRuns) {
    Board()->SetNextInteraction(press);
    Board()->SetNextInteractionTarget(button);
    controller->ChangeState("modal");
    // Dragging is off as soon as the state is entered, before any frame has passed.
    EXPECT_FALSE(config->Enabled());
    runtime.StepFrames(2);
    EXPECT_EQ(controller->CurrentStateID(), "modal");
    // Two frames fall short of the three the interaction lasts; two more make four, enough for it
    // to end and the state to move on.
    runtime.StepFrames(2);
    EXPECT_TRUE(config->Enabled());
    EXPECT_EQ(controller->CurrentStateID(), "idle");
}

TEST_F(InteractionStatesTest, DraggingComesBackWhenTheControllerGoesMidInteraction) {
    // Long enough that the interaction cannot finish by itself, so only the controller's
    // destruction can bring dragging back.
    press->frames = 100;
    Board()->SetNextInteraction(press);
    Board()->SetNextInteractionTarget(button);
    controller->ChangeState("modal");
    ASSERT_FALSE(config->Enabled());
    Object::DestroyImmediate(controller->GetGameObject());
    EXPECT_TRUE(config->Enabled());
}

TEST_F(InteractionStatesTest, TheModalStateWithoutAnInteractionGoesBackAtOnce) {
    controller->ChangeState("modal");
    // The way back is complete when ChangeState returns, without a step.
    EXPECT_EQ(controller->CurrentStateID(), "idle");
    EXPECT_TRUE(config->Enabled());
    EXPECT_TRUE(log.Contains("[ModalInteractionPlayerControllerState] missing next interaction in player controller blackboard",
                             LogLevel::Error));
}

TEST_F(InteractionStatesTest, AutoInteractRunsOnThePawnAndLeavingItFirstCancelsTheMove) {
    controller->Possess(pawn);
    Board()->SetNextInteraction(press);
    // No target was put on the blackboard, since this state uses the possessed pawn.
    controller->ChangeState("auto");
    EXPECT_TRUE(press->IsRunning());
    EXPECT_EQ(Board()->NextInteraction(), nullptr) << "taken off the blackboard";
    runtime.StepFrames(6);
    EXPECT_EQ(controller->CurrentStateID(), "idle");

    // Left for another state before its interaction ended: no later move comes from it.
    Board()->SetNextInteraction(press);
    controller->ChangeState("auto");
    controller->ChangeState("other");
    // Well past the three frames of the interaction, so a late move to "idle" would have shown by
    // now.
    runtime.StepFrames(8);
    EXPECT_EQ(controller->CurrentStateID(), "other");
}

} // namespace
