// The active container and its switch, and the farm tool, on the farm: each machine's changes
// reach the container as the editor wires them, through a state-change listener.

#include "tests/content/farm_world.h"

#include "actors/actor_template.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "content/actor_building.h"
#include "core/state_machines/state.h"
#include "flow/areas/play_area.h"
#include "items/machines/active_container.h"
#include "items/machines/farm_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// The wiring of both machines' state-change events to the container.
class WiredContainer : public ActiveContainer {
public:
    // The base has a second overload that takes a state machine. This override hides it by name,
    // so the call has to be qualified with `ActiveContainer`. The container thus hears its own
    // machine the same way as it hears the switch's.
    void NotifyStateChanged() override {
        ActiveContainer::NotifyStateChanged();
        ActiveContainer::NotifyStateChanged(StateMachine());
    }
};
// Passes its own machine on to the container after the base class has handled the change.
// `container` is still empty while the fixture builds the lever, which is why it is tested first.
class WiredSwitch : public Static2DObject {
public:
    Weak<ActiveContainer> container;
    void NotifyStateChanged() override {
        Static2DObject::NotifyStateChanged();
        if (container) container->NotifyStateChanged(StateMachine());
    }
};

// Each state gets two names: the asset is called by machine and id, such as "LeverMachine.off",
// while its ID is the bare "off" that `ChangeState` and the container's settings use. `WithStates`
// looks states up by the longer name.
ActorStateMachine* Machine(const std::string& name, std::initializer_list<const char*> ids) {
    std::vector<StateMachines::State*> states;
    for (const char* id : ids) {
        auto* state = Assets::Create<ActorState>(name + "." + id);
        state->SetID(id);
        states.push_back(state);
    }
    auto* machine = Assets::Create<ActorStateMachine>(name);
    machine->SetDefaultStates(states);
    return machine;
}

// An actor whose kind has `machine`, in its first state `first`.
template <typename T> T* WithStates(const char* name, ActorStateMachine* machine, const char* first, float x) {
    auto* kind = Assets::Create<ActorTemplate>(std::string(name) + "Template");
    kind->displayName = name;
    kind->addressableLocation = Farmyard::Content::FactoryKey(name);
    kind->stateMachine = machine;
    // Finds the state by the asset name that `Machine` gave it, so `first` must be one of the ids
    // passed there.
    kind->defaultState = Assets::Find<ActorState>(machine->GetName() + "." + first);
    return Farmyard::Content::Actor2D<T>(FindObjectOfType<PlayArea>(), name, name, {x, -3, 0}, {1, 1}, "Thing.Test");
}

GameObject* Shown(Transform* parent, const char* name) { return GameObject::Create(name, parent); }

// A lever and a chest that know each other: the lever reports its state to the chest, and the
// chest can switch the lever back. Each of the four states has one named child object, so a test
// reads the chest's reaction from which names are active.
class ActiveContainerTest : public FarmWorld {
protected:
    ActiveContainerTest() {
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(InFarm());
        BuildScope scope;
        lever = WithStates<WiredSwitch>("Lever", Machine("LeverMachine", {"off", "on"}), "off", 3);
        box = WithStates<WiredContainer>("Chest", Machine("ChestMachine", {"closed", "open"}), "closed", 2);
        Farmyard::Content::HoldOnTop(box, Farmyard::Content::Accepting("ChestTakes", {"Thing"}), 0);
        // The two links are set once both actors exist, since each of them needs the other.
        lever->container = box;
        box->_activationActor = lever;
        box->_openStateID = std::string("open");
        box->_closedStateID = std::string("closed");
        box->_onStateID = std::string("on");
        box->_offStateID = std::string("off");
        box->_openStateObjects = {Shown(box->GetTransform(), "Lid up")};
        box->_closedStateObjects = {Shown(box->GetTransform(), "Lid down")};
        box->_onStateObjects = {Shown(box->GetTransform(), "Light on")};
        box->_offStateObjects = {Shown(box->GetTransform(), "Light off")};
    }
    // Takes null from `Find` to mean hidden, which relies on `Find` passing over inactive objects.
    // The names must therefore be unique in the farm.
    bool Active(const char* name) { return GameObject::Find(name) != nullptr; }

    WiredSwitch* lever = nullptr;
    WiredContainer* box = nullptr;
};

TEST_F(ActiveContainerTest, TheSwitchCannotStayOnWhileOpenAndAClosedBoxHidesWhatIsInIt) {
    Base2DActor* apple = Find<Base2DActor>("TableApple");
    EXPECT_FALSE(box->CanHaveObjectPlacedOnToThis()) << "closed";
    // The chest starts closed and refuses objects, so it has to be opened before the apple can be
    // put in.
    box->ChangeState("open");
    ASSERT_TRUE(box->CanHaveObjectPlacedOnToThis());
    box->BeginHold(apple, false, true, true);
    runtime.Step();
    EXPECT_TRUE(Active("Lid up"));
    EXPECT_TRUE(Active("Light off"));

    // The whole exchange happens inside this call: the lever enters "on", tells the chest, and the
    // open chest sets it back to "off". No step is needed before the check.
    lever->ChangeState("on");
    EXPECT_EQ(lever->StateMachine()->CurrentState()->ID(), "off") << "switched straight back";
    EXPECT_TRUE(Active("Lid up"));
    EXPECT_TRUE(Active("Light off"));
    EXPECT_FALSE(Active("Light on"));

    // Closing hides the apple at once, again without a step.
    box->ChangeState("closed");
    EXPECT_FALSE(apple->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(box->CanHaveObjectPlacedOnToThis());
    EXPECT_TRUE(Active("Lid down"));
    EXPECT_FALSE(Active("Lid up"));
    // Now that the chest is closed the same switch is accepted, and the light goes on.
    lever->ChangeState("on");
    EXPECT_TRUE(Active("Light on"));
    // The chest is opened while the lever is on. That must bring back the apple and leave the
    // chest itself active.
    box->ChangeState("open");
    EXPECT_TRUE(apple->GetGameObject()->ActiveSelf()) << "shown again when it opens";
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
}

class FarmToolTest : public FarmWorld {};

TEST_F(FarmToolTest, ItShowsItsDustingObjectsOnlyInItsDustingState) {
    FarmTool* tool = nullptr;
    GameObject* dust = nullptr;
    {
        BuildScope scope;
        // Used without a wired subclass: the tool reacts to its own state changes.
        tool = WithStates<FarmTool>("Duster", Machine("DusterMachine", {"idle", "dusting"}), "idle", 1);
        dust = GameObject::Create("Dust", tool->GetTransform());
        tool->_dustingObjects = {dust};
        // Must equal the bare state ID, not the asset name "DusterMachine.dusting".
        tool->_dustingStateID = std::string("dusting");
    }
    runtime.Step();
    tool->ChangeState("dusting");
    EXPECT_TRUE(dust->ActiveSelf());
    // Leaving the state hides the dust within the call.
    tool->ChangeState("idle");
    EXPECT_FALSE(dust->ActiveSelf());
}

} // namespace
