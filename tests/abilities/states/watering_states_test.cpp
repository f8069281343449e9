// Watering and growing: a can or a sprinkler carried over plants pours through its state, the
// plants it overlaps move on, a growth state keeps its timer over a save, and a can runs dry.
// Trees fall to a saw and are loaded by a truck with a free holder.

#include "abilities/states/container_states.h"
#include "abilities/states/plant_growth_states.h"
#include "abilities/states/tree_states.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "core/notifications/notification_center.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "flow/save/storage_container.h"
#include "flow/settings/game_settings.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::MakeActor;

// Uses one string as asset name and as state ID. The ID is what ChangeState and the next-state
// fields refer to, so it must be unique within a machine.
template <typename S> S* MakeState(const char* id) {
    auto* state = Assets::Create<S>(id);
    state->SetID(id);
    return state;
}

// The first state in the list becomes the default, so the list must not be empty and its order
// matters. Machine and tag assets take their names from the template, as in "CanMachine" and
// "CanTags".
ActorTemplate* KindOf(const char* name, std::vector<StateMachines::State*> states, const char* tag) {
    auto* machine = Assets::Create<ActorStateMachine>(std::string(name) + "Machine");
    machine->SetDefaultStates(states);
    auto* kind = Assets::Create<ActorTemplate>(name);
    kind->stateMachine = machine;
    kind->defaultState = states.front();
    kind->tags = Assets::Create<Tags::TagContainer>(std::string(name) + "Tags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag(tag)});
    return kind;
}

void GiveBody(Base2DActor* actor, Vector2 size = {1, 1}) {
    actor->GetGameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    actor->GetGameObject()->AddComponent<BoxCollider2D>()->SetSize(size);
}

// Gives an empty string while the machine has no current state, so a failed comparison prints a
// readable value instead of crashing.
std::string StateOf(const Actor* actor) {
    const StateMachines::State* current = actor->StateMachine()->CurrentState();
    return current ? current->ID() : std::string();
}

// Null when the actor is in a state of another type, so it doubles as a check of where the actor
// is.
template <typename S> S* Current(const Actor* actor) { return dynamic_cast<S*>(actor->StateMachine()->CurrentState()); }

// Counts the pours of every container.
class PourCounter : public Engine::AssetType<PourCounter> {
public:
    // Raised by both the can's and the sprinkler's event. A test that reads it uses only one of
    // the two kinds, so the sum is not ambiguous.
    int pours = 0;
    void OnPour(Engine::Object*, const NotificationArgument&) { ++pours; }
};

// Provides a crop that goes from "sprout" to "growing" to "ripe" and a can that goes from "full"
// to "empty". Plant and Container place them so that their boxes do or do not overlap. The tests
// then let time pass and compare states and the number of pours.
class WateringTest : public ::testing::Test {
protected:
    WateringTest() {
        // Actors update their states only while the game settings exist.
        GameObject::Create("GameSettings")->AddComponent<GameSettings>();
        // A sprout moves on only when watered, while "growing" also has a timer that leads to
        // "ripe".
        auto* sprout = MakeState<PlantSproutState>("sprout");
        sprout->_nextGrowthStateID = std::string("growing");
        auto* growing = MakeState<PlantGrowthState>("growing");
        growing->_nextGrowthStateID = std::string("ripe");
        plantKind = KindOf("Carrots", {sprout, growing, MakeState<ActorState>("ripe")}, "Plant.Carrots");
        // Kept in a member so that a test can change the count or the cooldown. It does so before
        // it makes the can.
        drain = MakeState<TimedDrainContainerState>("full");
        drain->_maxCount = 3;
        drain->_emptyStateID = std::string("empty");
        canKind = KindOf("Can", {drain, MakeState<ActorState>("empty")}, "Tool.Can");
        NotificationCenter::Instance().AddObserver(NotificationHandler::Bind<&PourCounter::OnPour>(counter),
                                                   TimedDrainContainerState::CountDecrementedEvent);
        NotificationCenter::Instance().AddObserver(NotificationHandler::Bind<&PourCounter::OnPour>(counter),
                                                   SprinklerWaterState::SprinklerWateringEvent);
    }
    // The box is 1 wide and centred on x, so a plant at 0 covers -0.5 to 0.5. Plants 5 or more
    // apart never share a container.
    Base2DActor* Plant(const char* id, float x) {
        Base2DActor* plant = MakeActor(plantKind, id);
        GiveBody(plant);
        plant->GetTransform()->SetPosition({x, 0, 0});
        return plant;
    }
    // A container whose pouring ability runs from now on (as while it is carried).
    Base2DActor* Container(ActorTemplate* kind, const char* id, float x) {
        Base2DActor* can = MakeActor(kind, id);
        // Smaller than a plant: it reaches 0.25 to each side, so a container at 0 touches only
        // what comes within -0.25 to 0.25.
        GiveBody(can, {0.5f, 0.5f});
        can->GetTransform()->SetPosition({x, 0, 0});
        auto* manager = can->GetGameObject()->AddComponent<CharacterAbilityManager>();
        manager->GiveAbility(ObjectTemplate::Create("pour", [](GameObject& root) {
            auto* pour = root.AddComponent<NotifyStateOverlap2DAbility>();
            pour->_id = "pour";
            pour->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
        }));
        // Lets the container enter its default state first, because the ability passes what it
        // overlaps on to the owner's current state.
        runtime.Step();
        EXPECT_EQ(manager->TryActivateAbility("pour").returnCode, CharacterAbilityReturnCode::Success);
        return can;
    }

    Runtime runtime;
    LogCapture log;
    ActorTemplate* plantKind = nullptr;
    ActorTemplate* canKind = nullptr;
    TimedDrainContainerState* drain = nullptr;
    PourCounter* counter = Assets::Create<PourCounter>("Pours");
};

TEST_F(WateringTest, AWateredCropGrowsAndKeepsItsTimerOverASave) {
    Base2DActor* plant = Plant("carrots", 0);
    // Far longer than the growth timer needs, so standing still in "sprout" shows that this state
    // has no timer at work.
    runtime.StepSeconds(3);
    EXPECT_EQ(StateOf(plant), "sprout") << "a sprout never grows by itself";

    Base2DActor* can = Container(canKind, "can", 0);
    // Just over one cooldown and well under two, so exactly one pour falls in this span.
    runtime.StepSeconds(1.1);
    EXPECT_EQ(counter->pours, 1);
    ASSERT_EQ(StateOf(plant), "growing");
    // Moved away before a second pour is due, so what follows is the plant's own timer and not
    // more water.
    can->GetTransform()->SetPosition({10, 0, 0});
    runtime.StepSeconds(0.4);
    auto* growing = Current<PlantGrowthState>(plant);
    ASSERT_NE(growing, nullptr);
    const float grown = growing->CurrentTime();
    // About 0.4 seconds have passed, plus the little that was left after the pour. The loose bound
    // allows for frame steps, and the exact value is carried in `grown` from here on.
    EXPECT_GT(grown, 0.3f);
    // The chunk has no container behind it, which is enough for passing a value from Save to Load
    // by hand.
    auto chunk = std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), "state:growing");
    growing->Save(chunk, plant, {});
    EXPECT_FLOAT_EQ(chunk->GetFloat("current_time"), grown);

    // As the crop's load does: the states first, then the saved state.
    Base2DActor* again = Plant("again", 20);
    runtime.Step();
    PlantGrowthState* loaded = nullptr;
    // The plant is still in "sprout", so the growth state cannot be reached as the current one and
    // is looked up by ID among the machine's states.
    for (const Weak<StateMachines::State>& state : again->StateMachine()->States())
        if (state && state->ID() == "growing") loaded = dynamic_cast<PlantGrowthState*>(state.Get());
    ASSERT_NE(loaded, nullptr);
    // Loading into a state that is not current only stores the time. Applying it at once would be
    // useless, as the timer is set up on entry, where the stored value is picked up.
    loaded->Load(chunk, again, {});
    EXPECT_FLOAT_EQ(loaded->LoadedTime(), grown) << "kept for the entry";
    again->ChangeState("growing");
    EXPECT_FLOAT_EQ(loaded->CurrentTime(), grown);
    EXPECT_EQ(log.Count("[PlantGrowthState] loaded growth time"), 1);
    // With `grown` at 0.45, for instance, this steps 0.5 and brings the timer to 0.95, short of
    // the full second. The next 0.1 takes it to 1.05 and the plant ripens. A timer started from 0
    // would still be growing.
    runtime.StepSeconds(1 - grown - 0.05f);
    EXPECT_EQ(StateOf(again), "growing");
    runtime.StepSeconds(0.1);
    EXPECT_EQ(StateOf(again), "ripe");

    // A load onto the state already current applies at once; a saved -1 restores nothing.
    Base2DActor* third = Plant("third", 40);
    runtime.Step();
    third->ChangeState("growing");
    auto* current = Current<PlantGrowthState>(third);
    current->Load(chunk, third, {});
    EXPECT_FLOAT_EQ(current->CurrentTime(), grown);
    // -1 means that no loaded time is waiting for an entry: the value went straight to the running
    // timer.
    EXPECT_FLOAT_EQ(current->LoadedTime(), -1);
    chunk->SetFloat("current_time", -1);
    current->Load(chunk, third, {});
    EXPECT_FLOAT_EQ(current->CurrentTime(), grown);
}

TEST_F(WateringTest, APourAdvancesOnlyThePlantsTheCanOverlapsNow) {
    Base2DActor* first = Plant("first", 0);
    Base2DActor* second = Plant("second", 5);
    // Set before the can is made. A cooldown of 2 leaves room to move the can between two plants
    // before the first pour.
    drain->_drainCountCooldown = 2;
    Base2DActor* can = Container(canKind, "can", 0);
    runtime.StepSeconds(0.5); // the first plant accepts the can
    can->GetTransform()->SetPosition({5, 0, 0});
    // 0.5 and 1.7 add up to 2.2, just past the cooldown of 2. As 1.7 alone would not reach it, the
    // pour also shows that the cooldown ran on while the can changed plants.
    runtime.StepSeconds(1.7);
    EXPECT_EQ(counter->pours, 1);
    EXPECT_EQ(StateOf(second), "growing");
    // The first plant had been overlapped earlier in the same cooldown, so a list of overlaps that
    // was not kept up to date would have watered it too.
    EXPECT_EQ(StateOf(first), "sprout") << "the can had left it";
}

TEST_F(WateringTest, ACanOfThreeRunsDryIntoItsEmptyState) {
    Plant("carrots", 0);
    Base2DActor* can = Container(canKind, "can", 0);
    auto* full = Current<TimedDrainContainerState>(can);
    ASSERT_NE(full, nullptr);
    // Progress is the share that is left, 3 of 3 at the start and 0 of 3 at the end.
    EXPECT_FLOAT_EQ(full->ProgressAmount(), 1);
    // Two cooldowns of a second fit into 2.1, so 3 - 2 = 1 is left. The next second brings the
    // third pour and the change to "empty".
    runtime.StepSeconds(2.1);
    EXPECT_EQ(full->CurrentCount(), 1);
    runtime.StepSeconds(1);
    EXPECT_EQ(counter->pours, 3);
    EXPECT_EQ(StateOf(can), "empty");
    EXPECT_EQ(full->CurrentCount(), 0);
    EXPECT_FLOAT_EQ(full->ProgressAmount(), 0);
    // The pouring ability was never stopped, but "empty" is a plain state that drains nothing, so
    // the number of pours stays at 3.
    runtime.StepSeconds(2);
    EXPECT_EQ(counter->pours, 3);
}

TEST_F(WateringTest, DrainingAtOnceNeverCountsBelowZero) {
    struct Case {
        int maxCount;
        const char* after;
        int count;
    };
    // Endless never empties; one left empties; an empty one still reaches its empty state.
    const Case cases[] = {{-1, "full", -1}, {1, "empty", 0}, {0, "empty", 0}};
    for (const Case& c : cases) {
        // Written to the shared state before the actor is made, so each can starts with the count
        // of its case.
        drain->_maxCount = c.maxCount;
        Base2DActor* can = MakeActor(canKind, "can");
        runtime.Step();
        auto* full = Current<TimedDrainContainerState>(can);
        ASSERT_NE(full, nullptr);
        // Takes one unit at once, without waiting for the cooldown, so this test needs neither
        // plants nor a running ability.
        full->JumpProgressState();
        EXPECT_EQ(StateOf(can), c.after) << "max " << c.maxCount;
        EXPECT_EQ(full->CurrentCount(), c.count) << "max " << c.maxCount;
        // An endless container has no meaningful share left, so it reports itself as full.
        if (c.maxCount < 0) {
            EXPECT_FLOAT_EQ(full->ProgressAmount(), 1);
        }
        // Each case makes an actor with the same ID, so the previous one is removed at once rather
        // than at a later frame.
        Object::DestroyImmediate(can->GetGameObject());
    }
}

TEST_F(WateringTest, ContainerFiltersPassByStateAndTag) {
    struct Case {
        bool byState;
        bool byTag;
        const char* plantState; // "" for an actor without a machine
        bool tagged;
        bool passes;
    };
    // With both filters off everything passes. Each filter that is on must agree, so in the third
    // row of pairs the right state fails for want of the tag. An actor without a machine cannot
    // satisfy the state filter but can still satisfy the tag one.
    const Case cases[] = {
        {false, false, "sprout", false, true}, {true, false, "growing", false, true},
        {true, false, "sprout", true, false},  {true, false, "", false, false},
        {true, true, "sprout", true, true},    {true, true, "sprout", false, false},
        {false, true, "", true, true},         {false, true, "growing", false, false},
    };
    auto* carrots = Assets::Create<Tags::TagQuery>("CarrotQuery");
    carrots->queryTags = plantKind->tags;
    ActorTemplate* bare = Assets::Create<ActorTemplate>("Bare");
    ActorTemplate* bareTagged = Assets::Create<ActorTemplate>("BareTagged");
    bareTagged->tags = plantKind->tags;
    // Has the same state IDs as the crop and differs by tag alone, so a case that fails on the tag
    // cannot owe it to the state.
    ActorTemplate* untagged = KindOf("Weeds", {MakeState<ActorState>("sprout"), MakeState<ActorState>("growing")}, "Plant.Weeds");
    for (const Case& c : cases) {
        OverlapActorFilter filter;
        filter._filterOverlappedByStateID = c.byState;
        // State and query are filled in for every case, even with their flags off, so that the
        // flags alone decide whether they count.
        filter._overlappedStateID = std::string("sprout");
        filter._filterOverlappedByTagQuery = c.byTag;
        filter._overlappedTagQuery = carrots;
        // An empty plantState selects a template without a machine. The tag then chooses between
        // the two templates of that sort.
        ActorTemplate* kind = *c.plantState ? (c.tagged ? plantKind : untagged) : (c.tagged ? bareTagged : bare);
        Base2DActor* actor = MakeActor(kind, "actor");
        runtime.Step();
        if (*c.plantState) actor->ChangeState(c.plantState);
        EXPECT_EQ(filter.FilterSingleActor(actor), c.passes)
            << c.byState << c.byTag << " state '" << c.plantState << "' tagged " << c.tagged;
        Object::DestroyImmediate(actor->GetGameObject());
    }
}

TEST_F(WateringTest, ASprinklerWatersEverythingUnderItOnceOneIsFiltered) {
    auto* sprinkling = MakeState<SprinklerWaterState>("sprinkling");
    // Only a plant in "growing" satisfies the filter. The sprout beside it does not, yet it is
    // watered too, because the filter decides whether to pour and not whom the water reaches.
    sprinkling->_filter._filterOverlappedByStateID = true;
    sprinkling->_filter._overlappedStateID = std::string("growing");
    ActorTemplate* sprinklerKind = KindOf("Sprinkler", {sprinkling}, "Tool.Sprinkler");
    // The plants cover -0.9 to 0.1 and -0.1 to 0.9, so the sprinkler's -0.25 to 0.25 touches both.
    Base2DActor* sprout = Plant("sprout", -0.4f);
    Base2DActor* growing = Plant("growing", 0.4f);
    runtime.Step();
    growing->ChangeState("growing");
    Container(sprinklerKind, "sprinkler", 0);
    // The pour falls between 1.9 and 2.1 seconds, so the two short checks around it pin down its
    // delay.
    runtime.StepSeconds(1.9);
    EXPECT_EQ(counter->pours, 0);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(counter->pours, 2) << "one notification per plant under it";
    EXPECT_EQ(StateOf(sprout), "growing");
    EXPECT_EQ(StateOf(growing), "ripe");
}

// A holder that keeps what it is told to let go of.
class Stump : public Base2DActor {
public:
    std::vector<std::string> dropped;
    // Sets only the link from the tree to its holder and ignores the flags, which is all that the
    // felling needs in order to find whom to tell.
    void BeginHold(Base2DActor* toHold, bool, bool, bool) override { toHold->SetHoldingObject(this); }
    // Notes the ID and then lets the base class carry out the release, so the recording does not
    // change what happens to the tree.
    void EndHold(Base2DActor* toDrop) override {
        dropped.push_back(toDrop ? toDrop->ID() : std::string());
        Base2DActor::EndHold(toDrop);
    }
};

// Keeps what it was asked to hold.
class Truck : public VehicleWithHolder {
public:
    std::vector<std::string> held;
    // Records the request without attaching anything, so the truck's holder stays free even after
    // it has been asked to load a tree.
    void BeginHold(Base2DActor* toHold, bool, bool, bool) override { held.push_back(toHold ? toHold->ID() : std::string()); }
};

TEST_F(WateringTest, ASawFellsAStandingTreeAndATruckWithAFreeHolderLoadsIt) {
    auto* standing = MakeState<UnharvestedState>("standing");
    standing->_harvestStateId = std::string("felled");
    Base2DActor* tree = MakeActor(KindOf("Tree", {standing, MakeState<HarvestedState>("felled")}, "Plant.Tree"), "tree");
    Stump* stump = nullptr;
    {
        BuildScope building;
        stump = GameObject::Create("Stump")->AddComponent<Stump>();
        stump->_template = Assets::Create<ActorTemplate>("StumpKind");
    }
    runtime.Step();
    // Gives the tree a holder, so that felling it has something to be released from.
    stump->BeginHold(tree, false, true, true);
    // The abilities made here differ only by ID, so the ID is what separates the saw from the
    // brush.
    auto ability = [](const char* id) {
        auto* made = GameObject::Create(id)->AddComponent<NotifyStateOverlap2DAbility>();
        made->_id = id;
        return made;
    };
    Current<UnharvestedState>(tree)->NotifyOverlappedBy(ability("brush"), tree, {});
    EXPECT_EQ(StateOf(tree), "standing") << "only the saw fells it";
    Current<UnharvestedState>(tree)->NotifyOverlappedBy(ability("saw_tree"), tree, {});
    EXPECT_EQ(StateOf(tree), "felled");
    EXPECT_EQ(stump->dropped, std::vector<std::string>{"tree"});

    // The truck's ability runs on the truck.
    auto truck = [this](const char* id, bool loaded) {
        Truck* vehicle = nullptr;
        {
            BuildScope building;
            vehicle = GameObject::Create(id)->AddComponent<Truck>();
            vehicle->_template = Assets::Create<ActorTemplate>("TruckKind");
            GameObject* holder = GameObject::Create("Holder", vehicle->GetTransform());
            vehicle->_holderTransform = holder->GetTransform();
            // A child under the holder transform is what makes a truck count as loaded.
            if (loaded) GameObject::Create("Log", holder->GetTransform());
        }
        GameObject* object = vehicle->GetGameObject();
        auto* manager = object->AddComponent<CharacterAbilityManager>();
        manager->GiveAbility(ObjectTemplate::Create(std::string(id) + ".carry", [](GameObject& root) {
            auto* carry = root.AddComponent<NotifyStateOverlap2DAbility>();
            // Activation goes by this ID, not by the template's, which differs from truck to
            // truck.
            carry->_id = "carry_tree";
            carry->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
        }));
        runtime.Step();
        return std::make_pair(vehicle, dynamic_cast<BaseActionAbility*>(manager->TryActivateAbility("carry_tree").ability.Get()));
    };
    auto [full, fullCarry] = truck("full", true);
    ASSERT_NE(fullCarry, nullptr);
    // The full truck is tried first. It takes nothing, so the tree is still lying there for the
    // empty one.
    Current<HarvestedState>(tree)->NotifyOverlappedBy(fullCarry, full, {});
    EXPECT_TRUE(full->held.empty()) << "a loaded truck takes nothing";
    auto [empty, emptyCarry] = truck("empty", false);
    Current<HarvestedState>(tree)->NotifyOverlappedBy(emptyCarry, empty, {});
    EXPECT_EQ(empty->held, std::vector<std::string>{"tree"});
    // The holder is still free, since this truck only records what it is asked to hold. The
    // refusal can therefore come only from the ability's ID.
    Current<HarvestedState>(tree)->NotifyOverlappedBy(ability("saw_tree"), empty, {});
    EXPECT_EQ(empty->held.size(), 1u) << "only its carrying ability loads it";
}

} // namespace
