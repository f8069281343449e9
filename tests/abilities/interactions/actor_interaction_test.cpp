// Interactions run on target actors as routines: the running flag, refused targets, conditions,
// indicator flags, and the graph interaction that runs until its graph says it is done.

#include "abilities/interactions/actor_interaction.h"

#include "abilities/interactions/actor_interaction_condition.h"
#include "abilities/interactions/graph_interaction.h"
#include "actors/actor.h"
#include "actors/actor_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/script_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Runs for `frames` frames between its start and end events.
class Waiting : public ActorInteraction {
public:
    // Read once when a routine starts, so a change applies to later runs and not to one already
    // waiting.
    int frames = 2;

protected:
    Routine InteractionRoutine(Weak<Actor> actor) override { return Wait(this, actor); }

private:
    // Static, with weak references as parameters: the coroutine keeps its own copies and can tell
    // after a wait whether the interaction still exists, where a member coroutine would hold a
    // bare this.
    static Routine Wait(Weak<Waiting> self, Weak<Actor> actor) {
        self->StartInteraction(actor.Get());
        const int frames = self->frames;
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        // Frames have passed since the start, so the interaction may be gone and has to be checked
        // again before it is used.
        if (self) self->EndInteraction(actor.Get());
    }
};

class Refusing : public ActorInteractionCondition {
public:
    bool CanInteract(ActorInteraction*, Actor*) override { return false; }
};

class Indicator : public IActorInteractionIndicator {
public:
    // Keeps each value in the order it was told, so a test can compare the whole history and not
    // just the last state.
    void UpdateState(ActorInteractionIndicatorFlags flags) override { told.push_back(static_cast<int>(flags)); }
    std::vector<int> told;
};

class ActorInteractionTest : public ::testing::Test {
protected:
    Actor* NewActor(const char* name) { return GameObject::Create(name)->AddComponent<Actor>(); }

    // Stands before the actors because members are built in this order, and the actors'
    // initializers already create game objects.
    Runtime runtime;
    LogCapture log;
    Actor* cow = NewActor("Cow");
    Actor* button = NewActor("Button");
};

TEST_F(ActorInteractionTest, TheFlagIsSetWhileTheRoutineRunsAndFallsWhenTheFirstOfTwoEnds) {
    auto* press = button->GetGameObject()->AddComponent<Waiting>();
    EXPECT_TRUE(press->CanInteract(cow)) << "no conditions";
    EXPECT_EQ(press->Owner(), button);
    press->RunInteraction(cow);
    // The flag is up as soon as RunInteraction returns, before any frame has been stepped.
    EXPECT_TRUE(press->IsRunning());
    runtime.Step();
    // The first routine copied its 2 frames at its start and has waited one of them. The 5 applies
    // only to the run below.
    press->frames = 5;
    press->RunInteraction(cow); // a second routine beside the first
    runtime.Step();
    // The flag is a single one for the interaction, not a count of routines: the first routine's
    // end lowers it while the second is still waiting.
    EXPECT_FALSE(press->IsRunning()) << "the first one ended";
}

TEST_F(ActorInteractionTest, AnInactiveOrMissingTargetIsRefusedAndTheFlagStaysAsItWas) {
    auto* press = button->GetGameObject()->AddComponent<Waiting>();
    cow->GetGameObject()->SetActive(false);
    press->RunInteraction(cow);
    press->RunInteraction(nullptr);
    EXPECT_FALSE(press->IsRunning());
    // An inactive target and a null one take the same way out with the same message, hence two
    // entries for the two calls.
    EXPECT_EQ(log.Count("Not running ActorInteraction Button because the target actor is null or inactive."), 2);
}

TEST_F(ActorInteractionTest, ARefusingConditionStopsCanInteract) {
    auto* press = button->GetGameObject()->AddComponent<Waiting>();
    press->_conditions = {button->GetGameObject()->AddComponent<Refusing>()};
    // The cow itself is active and valid, so the refusal comes from the condition alone.
    EXPECT_FALSE(press->CanInteract(cow));
}

TEST_F(ActorInteractionTest, TheFlagFallsWhenTheInteractionsObjectGoesInactiveMidRun) {
    auto* press = button->GetGameObject()->AddComponent<Waiting>();
    // Far more frames than the test steps, which is none. The flag can then fall only through the
    // deactivation, not because the routine came to its end.
    press->frames = 100;
    press->RunInteraction(cow);
    button->GetGameObject()->SetActive(false);
    EXPECT_FALSE(press->IsRunning()) << "nothing waiting on it may wait for good";
}

TEST_F(ActorInteractionTest, IndicatorFlagsAreAddedRemovedAndToldToEveryIndicator) {
    auto* press = button->GetGameObject()->AddComponent<ActorInteraction>();
    Indicator first, second;
    press->AddIndicators({&first, &second});
    press->AddIndicatorFlag(ActorInteractionIndicatorFlags::Proximity);
    press->AddIndicatorFlag(ActorInteractionIndicatorFlags::UIVisible);
    // Flags are bits: Proximity is 1 and UIVisible is 2, so both together give 3, and taking
    // Proximity away leaves 2.
    EXPECT_EQ(static_cast<int>(press->IndicatorFlags()), 3);
    press->RemoveIndicatorFlag(ActorInteractionIndicatorFlags::Proximity);
    EXPECT_EQ(static_cast<int>(press->IndicatorFlags()), 2);
    // One shared flag is enough: UIVisible is set and UISelected is not, and the answer is still
    // true.
    EXPECT_TRUE(press->HasIndicatorFlags(ActorInteractionIndicatorFlags::UIVisible | ActorInteractionIndicatorFlags::UISelected));
    press->ClearIndicatorState();
    // One entry for each change: 1 and 3 for the two additions, 2 for the removal, 0 for the
    // clearing. Joining through AddIndicators tells an indicator nothing, or the list would start
    // with another entry.
    EXPECT_EQ(first.told, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(second.told, first.told);
}

TEST_F(ActorInteractionTest, AnActorOffersItsInteractionsByDescendingPriority) {
    GameObject* object = GameObject::Create("Gate");
    object->SetActive(false); // built first, as a template is
    // The lower priority is added first, so the expected order cannot come from the order of the
    // components.
    auto* low = object->AddComponent<ActorInteraction>();
    low->_priority = 1;
    auto* high = object->AddComponent<ActorInteraction>();
    high->_priority = 5;
    auto* gate = object->AddComponent<Actor>();
    gate->_template = Assets::Create<ActorTemplate>("Gate");
    // The priorities and the template are set by now. The actor offers its interactions in the
    // right order only because they were in place before it woke.
    object->SetActive(true);
    ASSERT_EQ(gate->Interactions().size(), 2u);
    EXPECT_EQ(gate->Interactions()[0].Get(), high);
    EXPECT_EQ(gate->Interactions()[1].Get(), low);
}

TEST_F(ActorInteractionTest, AGraphInteractionRunsUntilItsGraphFinishesIt) {
    auto* graph = button->GetGameObject()->AddComponent<ScriptMachine>();
    auto* tap = button->GetGameObject()->AddComponent<GraphInteraction>();
    tap->_graphInteractionEventName = "Tapped";
    tap->_graphStartEventName = "Started";
    tap->_graphEndEventName = "Ended";
    std::vector<std::string> heard;
    Weak<GraphInteraction> heldOn;
    // The listener below captures this by reference, so setting it later changes how the listener
    // already registered behaves.
    bool finishAtOnce = false;
    graph->AddCustomEventListener("Started", [&](const CustomEventArgs& args) {
        heard.push_back("start " + args.Get<Actor*>(0)->GetGameObject()->GetName());
    });
    graph->AddCustomEventListener("Ended", [&](const CustomEventArgs&) { heard.push_back("end"); });
    graph->AddCustomEventListener("Tapped", [&](const CustomEventArgs& args) {
        heard.push_back("tapped");
        // The event carries the interaction at position 1 as its base type. It is read as that
        // type and then cast down, as only the graph kind can be finished from outside.
        heldOn = dynamic_cast<GraphInteraction*>(args.Get<ActorInteraction*>(1));
        if (finishAtOnce) heldOn->FinishGraphInteraction();
    });

    tap->RunInteraction(cow);
    runtime.StepFrames(10);
    // Ten frames without an answer change nothing: the interaction has no time limit of its own
    // and waits for FinishGraphInteraction.
    EXPECT_TRUE(tap->IsRunning()) << "the graph has not finished it";
    // The start event comes before the interaction's own event, and no end has been heard yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"start Cow", "tapped"}));
    ASSERT_EQ(heldOn.Get(), tap);
    heldOn->FinishGraphInteraction();
    // The routine is waiting between frames, so it is given one frame to notice the finish before
    // the flag is looked at.
    runtime.Step();
    EXPECT_FALSE(tap->IsRunning());
    EXPECT_EQ(heard.back(), "end");

    // A graph that finishes while it handles the event ends it in the same call.
    finishAtOnce = true;
    tap->RunInteraction(cow);
    // No frame is stepped in between: the finish arrives while the event is still being raised,
    // and the routine sees it without waiting.
    EXPECT_FALSE(tap->IsRunning());

    // Without an event name it ends at once, with its start and end events only.
    heard.clear();
    tap->_graphInteractionEventName.clear();
    // Switched off so that the end cannot come from the listener. Only the empty event name is
    // left to explain it.
    finishAtOnce = false;
    tap->RunInteraction(cow);
    EXPECT_FALSE(tap->IsRunning());
    // "tapped" is missing: with an empty name the graph's event is not raised at all.
    EXPECT_EQ(heard, (std::vector<std::string>{"start Cow", "end"}));
}

} // namespace
