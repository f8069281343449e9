/*
 * Drives state machines with recording states and transitions and compares the order of calls and
 * announcements with what is expected. Probe and Gate write to one global journal, which a test
 * drains with Take before the step it wants to look at. Announcements listens to a machine on
 * three channels at once. Machines from MakeMachine run directly over the states a test made,
 * while a cloned machine has its own copies, which must be fetched from the clone. Default lists
 * take effect at Initialize, so they are set before it.
 */
#include "core/notifications/notification_center.h"
#include "core/state_machines/blackboard.h"
#include "core/state_machines/state.h"
#include "core/state_machines/state_machine.h"
#include "core/state_machines/state_transition.h"
#include "core/state_machines/typed_state.h"
#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Veltra::StateMachines;
using Engine::Assets;

// Shared by the states and gates of a test, clones included, so that their calls end up in one
// sequence.
std::vector<std::string> gJournal;

// Records its calls as "<id>.<Call>" and refuses or redirects when told to.
class Probe : public Engine::AssetType<Probe, State> {
public:
    // These flags work on the very object the machine runs; setting them on an authored state does
    // not reach a clone made earlier.
    bool allowEnter = true;
    bool allowExit = true;
    // Runs inside Enter after the call is noted, so a test can change state again while the first
    // change is still under way.
    std::function<void()> onEnter;

    bool CanEnter(State*) override { return allowEnter; }
    void Enter() override {
        Note("Enter");
        if (onEnter) onEnter();
    }
    bool CanExit(State*) override { return allowExit; }
    void Exit(bool forceExit) override { Note(forceExit ? "Exit(true)" : "Exit(false)"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("Late"); }
    void FixedUpdate() override { Note("Fixed"); }

private:
    void Note(const char* call) { gJournal.push_back(ID() + "." + call); }
};

class Gate : public Engine::AssetType<Gate, StateTransition> {
public:
    // While this is false the transition stays pending; a true result from Update tells the
    // machine that the transition is finished.
    bool open = false;
    bool Update() override {
        // The name is fixed, so the journal does not tell two gates apart.
        gJournal.push_back("gate.Update");
        return open;
    }
};

class Barnyard : public Engine::AssetType<Barnyard, StateMachine> {};
class Ledger : public Engine::AssetType<Ledger, Blackboard> {};
class Milking : public Engine::AssetType<Milking, TypedState<Barnyard, Ledger>> {};
// Forgets to derive through AssetType, so a copy would come back as a plain State.
class Sliced : public State {};

// Counts the three announcements and remembers what each carried.
class Announcements : public Engine::AssetType<Announcements> {
public:
    std::vector<std::string> posted; // id of the notification's state, "none" for none
    int wired = 0;
    // Holds the values raised with the game event. The tests expect the machine itself here, not
    // the new state.
    std::vector<Engine::Object*> raised;

    // Changes made before this call are not recorded, so it has to come before the first change a
    // test wants to count.
    void Watch(StateMachine* machine) {
        Veltra::NotificationCenter::Instance().AddObserver(
            Veltra::NotificationHandler::Bind<&Announcements::OnChanged>(this), StateMachine::StateChangedNotification,
            machine);
        machine->OnStateChanged.Add([this] { ++wired; });
        auto* gameEvent = Assets::Create<Engine::ObjectGameEvent>("state changed");
        gameEvent->AddListener([this](Engine::Object* const& value, Engine::Object*) { raised.push_back(value); });
        machine->SetOnActorStateChanged(gameEvent);
    }
    void OnChanged(Engine::Object*, const Veltra::NotificationArgument& e) {
        auto* state = e.GetObject<State>();
        // A change to no state carries no State object; writing "none" keeps its place in the
        // sequence.
        posted.push_back(state ? state->ID() : "none");
    }
};

class StateMachineTest : public ::testing::Test {
protected:
    // The journal outlives the fixture, so entries of an earlier test have to be dropped here.
    void SetUp() override { gJournal.clear(); }
    // Hands over the entries and leaves the journal empty, so the next expectation sees just the
    // calls made since.
    std::vector<std::string> Take() { return std::exchange(gJournal, {}); }

    // The id serves twice: ChangeState finds the state by it, and the journal entries start with
    // it.
    Probe* MakeState(const std::string& id) {
        auto* state = Assets::Create<Probe>(id);
        state->SetID(id);
        return state;
    }
    // An initialised machine over the given states, observed by `seen`.
    StateMachine* MakeMachine(const std::vector<State*>& states, const std::vector<StateTransition*>& transitions = {}) {
        auto* machine = Assets::Create<StateMachine>("Barn");
        machine->SetDefaultStates(states);
        machine->SetDefaultTransitions(transitions);
        // Initialize fills the live lists from the defaults set above; StateCount is 0 until then.
        machine->Initialize();
        seen = Assets::Create<Announcements>();
        seen->Watch(machine);
        return machine;
    }
    // The gate belongs to no machine until it is put in a default list or added with
    // AddTransition.
    Gate* MakeGate(State* from, State* to) {
        auto* gate = Assets::Create<Gate>("gate");
        gate->SetSourceState(from);
        gate->SetTargetState(to);
        return gate;
    }

    Engine::Runtime runtime;
    Engine::LogCapture log;
    // Set by MakeMachine, or by the test itself when it gets its machine from elsewhere; null
    // until then.
    Announcements* seen = nullptr;
};

using Journal = std::vector<std::string>;
using Ids = std::vector<std::string>;

// The authored machine mixes two state types, two gates and a blackboard. The clone must hold new
// objects of the same types that refer to each other and not back to the authored ones.
TEST_F(StateMachineTest, CloneOwnsCopiesOfEverythingAndPointsItsTransitionsAtThem) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    auto* milking = Assets::Create<Milking>("milking");
    milking->SetID("milking");
    auto* ledger = Assets::Create<Ledger>("ledger");
    ledger->SetID("cows");
    auto* changed = Assets::Create<Engine::ObjectGameEvent>("ledger changed");
    ledger->SetOnBlackboardChanged(changed);
    auto* authored = Assets::Create<Barnyard>("Barnyard");
    authored->SetDefaultStates({grazing, sleeping, milking});
    authored->SetDefaultTransitions({MakeGate(grazing, sleeping), MakeGate(sleeping, milking)});
    authored->SetBlackboard(ledger);

    StateMachine* clone = authored->Clone();
    ASSERT_NE(dynamic_cast<Barnyard*>(clone), nullptr);
    clone->Initialize();

    ASSERT_EQ(clone->StateCount(), 3);
    // An index of 0 or more means that the state is in the clone's own list, so an end still
    // pointing at an authored state would fail.
    auto inClone = [clone](const State* state) { return state && clone->GetStateIndex(state) >= 0; };
    for (const auto& slot : clone->States()) {
        State* state = slot.Get();
        EXPECT_NE(state, grazing);
        EXPECT_NE(state, sleeping);
        EXPECT_NE(state, milking);
        EXPECT_EQ(state->Parent(), clone);
    }
    EXPECT_EQ(clone->States()[0]->ID(), "grazing");
    EXPECT_NE(dynamic_cast<Probe*>(clone->States()[0].Get()), nullptr);
    ASSERT_EQ(clone->TransitionCount(), 2);
    for (const auto& slot : clone->Transitions()) {
        EXPECT_NE(dynamic_cast<Gate*>(slot.Get()), nullptr);
        EXPECT_TRUE(inClone(slot->SourceState()));
        EXPECT_TRUE(inClone(slot->TargetState()));
    }

    ASSERT_NE(clone->Blackboard(), nullptr);
    EXPECT_NE(clone->Blackboard(), ledger);
    EXPECT_EQ(clone->Blackboard()->ID(), "cows");
    // The blackboard is copied but its event is not: both blackboards name the same event asset.
    EXPECT_EQ(clone->Blackboard()->OnBlackboardChanged(), changed);
    // The clone keeps the authored order, so milking is at index 2. It must see the clone's
    // blackboard and not the authored ledger.
    auto* typed = dynamic_cast<Milking*>(clone->States()[2].Get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Parent(), clone);
    EXPECT_EQ(typed->Blackboard(), clone->Blackboard());

    // The authored machine was never initialised and stays so; its states still have no machine.
    EXPECT_EQ(authored->StateCount(), 0);
    EXPECT_EQ(grazing->Parent(), nullptr);
    EXPECT_EQ(milking->Parent(), nullptr);

    // The clone's states, transitions and blackboard go with it; the authored ones stay.
    Engine::Weak<State> clonedState = clone->States()[0].Get();
    Engine::Weak<StateTransition> clonedGate = clone->Transitions()[0].Get();
    Engine::Weak<Blackboard> clonedLedger = clone->Blackboard();
    Engine::Object::Destroy(clone);
    // The step lets the destruction take effect before the weak references are checked.
    runtime.Step();
    EXPECT_TRUE(clonedState.IsNone());
    EXPECT_TRUE(clonedGate.IsNone());
    EXPECT_TRUE(clonedLedger.IsNone());
    EXPECT_FALSE(grazing->IsDestroyed());
    EXPECT_FALSE(ledger->IsDestroyed());
}

// The second state and the gate are added after Initialize, so they are in the live lists and not
// in the defaults. The clone must take them from there, and it has both states without an
// Initialize call of its own.
TEST_F(StateMachineTest, CloneOfAnInitialisedMachineRepointsRunTimeTransitionsToo) {
    Probe* up = MakeState("up");
    Probe* down = MakeState("down");
    StateMachine* authored = MakeMachine({up});
    authored->AddState(down);
    authored->AddTransition(MakeGate(up, down));

    StateMachine* clone = authored->Clone();
    ASSERT_EQ(clone->TransitionCount(), 1);
    const StateTransition* gate = clone->Transitions()[0].Get();
    EXPECT_NE(gate->SourceState(), up);
    EXPECT_NE(gate->TargetState(), down);
    ASSERT_EQ(clone->StateCount(), 2);
    EXPECT_EQ(gate->SourceState(), clone->States()[0].Get());
    EXPECT_EQ(gate->TargetState(), clone->States()[1].Get());
}

// The copy would lose its derived type, so Clone logs an error and returns null instead of handing
// back a plain State.
TEST_F(StateMachineTest, AStateThatDoesNotCopyAsItsOwnTypeIsNotCloned) {
    auto* sliced = Assets::Create<Sliced>("sliced");
    EXPECT_EQ(sliced->Clone(), nullptr);
    EXPECT_TRUE(log.Contains("[State] sliced cannot be cloned", Engine::LogLevel::Error));
}

// No transitions are given, so a change completes within the ChangeState call: the old state
// exits, the new one enters, then the change is announced.
TEST_F(StateMachineTest, ChangesByObjectAndByIdAreAnnouncedThreeWays) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    StateMachine* machine = MakeMachine({grazing, sleeping});

    machine->ChangeState(grazing);
    machine->ChangeState("sleeping");
    EXPECT_EQ(Take(), (Journal{"grazing.Enter", "grazing.Exit(false)", "sleeping.Enter"}));
    EXPECT_EQ(machine->CurrentState(), sleeping);
    EXPECT_EQ(seen->posted, (Ids{"grazing", "sleeping"}));
    EXPECT_EQ(seen->wired, 2);
    EXPECT_EQ(seen->raised, (std::vector<Engine::Object*>{machine, machine}));

    // To the current state: nothing at all.
    machine->ChangeState(sleeping);
    machine->ChangeState("sleeping");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(seen->wired, 2);

    // An unknown id logs an error and keeps the current state, unlike the change to null below.
    machine->ChangeState("milking");
    EXPECT_TRUE(log.Contains("The StateMachine Barn failed to find state with id milking.", Engine::LogLevel::Error));
    EXPECT_EQ(machine->CurrentState(), sleeping);
    EXPECT_TRUE(Take().empty());

    // Null is a real change: the old state exits, nothing enters, and a third announcement goes
    // out.
    machine->ChangeState(nullptr);
    EXPECT_EQ(Take(), (Journal{"sleeping.Exit(false)"}));
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_EQ(seen->posted.back(), "none");
    EXPECT_EQ(seen->wired, 3);
}

TEST_F(StateMachineTest, RefusalsChangeNothingVisible) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    StateMachine* machine = MakeMachine({grazing, sleeping});
    machine->ChangeState(grazing);
    // Drops the entry of the set-up change, so the checks below see just what the refused changes
    // do.
    Take();
    const int announced = seen->wired;

    grazing->allowExit = false;
    // A refused exit stops the change before Exit is called, so the journal stays empty.
    machine->ChangeState(sleeping);
    EXPECT_TRUE(Take().empty());

    // A refused entry still exits the old state, which stays current.
    grazing->allowExit = true;
    sleeping->allowEnter = false;
    machine->ChangeState(sleeping);
    EXPECT_EQ(Take(), (Journal{"grazing.Exit(false)"}));
    EXPECT_EQ(machine->CurrentState(), grazing);
    EXPECT_EQ(seen->wired, announced);
}

TEST_F(StateMachineTest, AnIdOnceFoundStaysFoundUntilItsStateIsGone) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    StateMachine* machine = MakeMachine({grazing, sleeping});
    machine->ChangeState("sleeping");
    // Leaving sleeping before it is removed makes the later change back to it a real one.
    machine->ChangeState("grazing");

    machine->RemoveState(sleeping);
    EXPECT_EQ(sleeping->Parent(), nullptr);
    // The earlier change by id made the machine remember the state it found. Removal clears the
    // parent but not that memory, so the id still leads to the removed state.
    machine->ChangeState("sleeping");
    EXPECT_EQ(machine->CurrentState(), sleeping);

    // A destroyed state does not turn its id into a change to none.
    Engine::Object::DestroyImmediate(grazing);
    Probe* newGrazing = MakeState("grazing");
    machine->AddState(newGrazing);
    // The remembered state is destroyed, so the id has to be looked up again and now finds the new
    // state.
    machine->ChangeState("grazing");
    EXPECT_EQ(machine->CurrentState(), newGrazing);
}

TEST_F(StateMachineTest, AStateThatChangesStateOnEntryIsAnnouncedInnerFirst) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    StateMachine* machine = MakeMachine({grazing, sleeping});
    // grazing is already current when its Enter runs, which is why the nested change exits it
    // before entering sleeping.
    grazing->onEnter = [&] { machine->ChangeState(sleeping); };

    machine->ChangeState(grazing);
    EXPECT_EQ(Take(), (Journal{"grazing.Enter", "grazing.Exit(false)", "sleeping.Enter"}));
    // The inner change announces sleeping first. The outer one then announces the state that is
    // current by that time, so grazing does not appear.
    EXPECT_EQ(seen->posted, (Ids{"sleeping", "sleeping"}));
    EXPECT_EQ(seen->wired, 2);
}

TEST_F(StateMachineTest, ListsIgnoreDuplicatesAndClearingForcesTheExit) {
    Probe* grazing = MakeState("grazing");
    Probe* sleeping = MakeState("sleeping");
    StateMachine* machine = MakeMachine({grazing, sleeping}, {MakeGate(grazing, sleeping)});
    machine->AddState(grazing);
    // Another gate with the same two ends counts as a duplicate although it is a different object,
    // so the count stays at 1.
    machine->AddTransition(MakeGate(grazing, sleeping));
    machine->AddTransition(nullptr);
    EXPECT_EQ(machine->StateCount(), 2);
    EXPECT_EQ(machine->TransitionCount(), 1);
    EXPECT_EQ(machine->GetStateIndex(sleeping), 1);

    machine->ChangeState(grazing);
    // A gate joins these two states, so the change becomes pending and grazing stays current.
    machine->ChangeState(sleeping);
    ASSERT_TRUE(machine->IsInTransition());
    machine->ClearTransitions();
    EXPECT_FALSE(machine->IsInTransition());

    Take();
    // grazing is still current because its pending change was dropped. It gets a forced exit even
    // though it already exited when that change began.
    machine->ClearStates();
    EXPECT_EQ(Take(), (Journal{"grazing.Exit(true)"}));
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_EQ(machine->StateCount(), 0);
}

// Forwards its frame calls to a clone of the authored machine, as an actor does.
class Farmer : public Engine::Component {
public:
    explicit Farmer(StateMachine* authored) : _authored(authored) {}
    StateMachine* machine = nullptr;

protected:
    void OnCreate() override {
        // The clone is made and initialised during creation, so the test can read `machine` as
        // soon as AddComponent returns.
        machine = _authored->Clone();
        machine->Initialize();
    }
    void OnFixedUpdate() override { machine->FixedUpdate(); }
    void OnUpdate() override { machine->Update(); }
    void OnLateUpdate() override { machine->LateUpdate(); }

private:
    StateMachine* _authored;
};

TEST_F(StateMachineTest, AMachineWaitsInATransitionUntilItCompletes) {
    auto* authored = Assets::Create<StateMachine>("Barn");
    Probe* authoredGrazing = MakeState("grazing");
    Probe* authoredSleeping = MakeState("sleeping");
    authored->SetDefaultStates({authoredGrazing, authoredSleeping, MakeState("milking")});
    authored->SetDefaultTransitions({MakeGate(authoredGrazing, authoredSleeping)});
    StateMachine* machine = Engine::GameObject::Create("farmer")->AddComponent<Farmer>(authored)->machine;
    seen = Assets::Create<Announcements>();
    seen->Watch(machine);
    // Cloning keeps types and order, so the indexes and casts match the authored list. The flags
    // below must be set on these copies, since the machine does not run the authored states.
    auto* grazing = static_cast<Probe*>(machine->States()[0].Get());
    auto* sleeping = static_cast<Probe*>(machine->States()[1].Get());
    auto* gate = static_cast<Gate*>(machine->Transitions()[0].Get());

    // A change to a third state drops the pending transition and exits the old state again.
    machine->ChangeState("grazing");
    machine->ChangeState("sleeping");
    machine->ChangeState("milking");
    EXPECT_FALSE(machine->IsInTransition());
    // No gate joins grazing and milking, so that change completes at once. The first Exit came
    // with the pending change to sleeping, the second with the change to milking.
    EXPECT_EQ(Take(), (Journal{"grazing.Enter", "grazing.Exit(false)", "grazing.Exit(false)", "milking.Enter"}));

    machine->ChangeState("grazing");
    machine->ChangeState("sleeping");
    EXPECT_TRUE(machine->IsInTransition());
    EXPECT_EQ(machine->CurrentState(), grazing);
    // Counted after the transition has begun, so the later difference covers just what its
    // completion announces.
    const std::size_t announced = seen->posted.size();
    Take();
    runtime.StepFrames(5);
    // A pending transition replaces the state's frame calls: five frames give five gate updates
    // and no Update, Late or Fixed entry.
    EXPECT_EQ(Take(), Journal(5, "gate.Update"));

    gate->open = true;
    // An open gate is not enough. If the target refuses entry, the transition stays pending and is
    // tried again in the next frame.
    sleeping->allowEnter = false;
    runtime.Step();
    EXPECT_EQ(Take(), (Journal{"gate.Update"}));
    EXPECT_TRUE(machine->IsInTransition());

    sleeping->allowEnter = true;
    runtime.Step();
    Journal frame = Take();
    // The same frame may go on to call sleeping's other functions, so just the first two entries
    // are pinned down.
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], "gate.Update");
    EXPECT_EQ(frame[1], "sleeping.Enter");
    EXPECT_FALSE(machine->IsInTransition());
    EXPECT_EQ(seen->posted.size(), announced + 1);
    EXPECT_EQ(seen->posted.back(), "sleeping");
    runtime.StepFrames(5);
    frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "sleeping.Update"), 5);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "sleeping.Enter"), 0);
    // Five frames give five updates, but the number of fixed steps is left open as long as there
    // is at least one.
    EXPECT_GT(std::count(frame.begin(), frame.end(), "sleeping.Fixed"), 0);
}

} // namespace
