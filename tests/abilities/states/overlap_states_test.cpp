// Actor states that react to what an overlap ability reports, and the state that runs an
// ability while current; with them the action abilities' costs and runs that end by themselves.

#include "abilities/states/base_overlap_state.h"
#include "abilities/states/run_ability_state.h"

#include "abilities/character_abilities/action_ability_cost.h"
#include "abilities/character_abilities/base_action_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/character_consume_base_ability.h"
#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scripting/object_variables.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Pays with one carrot of the target's graph variable "carrots".
ScriptGraphVariableAbilityCost* CarrotCost() {
    // With the target as payer, the user handed to CanPayCost needs no variables of its own: the
    // carrots are looked up on the third argument.
    auto* cost = Assets::Create<ScriptGraphVariableAbilityCost>("CarrotCost");
    cost->WhoPaysAbilityCost = AbilityCostPayer::TargetOfAbility;
    cost->_scriptGraphVariableName = "carrots";
    return cost;
}

// Counts whose cost is asked.
class CountingCost : public Engine::AssetType<CountingCost, ScriptGraphVariableAbilityCost> {
public:
    // IDs in the order CanPayCost was called, with an empty string for a null target. The entry is
    // made before the base class decides, so refused targets are listed as well as accepted ones.
    std::vector<std::string> asked;
    bool CanPayCost(BaseActionAbility* ability, Actor* user, Actor* target) override {
        asked.push_back(target ? target->ID() : std::string());
        return ScriptGraphVariableAbilityCost::CanPayCost(ability, user, target);
    }
};

// Puts one dog in the state `watching` and gives it an ability whose single cost is the counting
// one. The tests call the notify methods of the dog's current state directly, so no physics is
// needed for them, then read the result from the dog's state ID, `played`, `cost->asked` and the
// sheep's carrots.
class OverlapStatesTest : public ::testing::Test {
protected:
    OverlapStatesTest() {
        watching = Assets::Create<BaseOverlapState>("watching");
        watching->SetID("watching");
        auto* sheepQuery = Assets::Create<Tags::TagQuery>("Sheep");
        sheepQuery->queryTags = Assets::Create<Tags::TagContainer>("SheepTags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag("Animal.Sheep")});
        // Both directions share one query but lead to different states, so the state the dog lands
        // in tells which reaction ran: "barking" for what it overlapped, "wagging" for what
        // overlapped it.
        watching->_overlappedActorQuery = sheepQuery;
        watching->_overlappedActorStateID = std::string("barking");
        watching->_overlappedByActorQuery = sheepQuery;
        watching->_overlappedByActorStateID = std::string("wagging");
        auto* barking = Assets::Create<ActorState>("barking");
        barking->SetID("barking");
        auto* wagging = Assets::Create<ActorState>("wagging");
        wagging->SetID("wagging");
        auto* machine = Assets::Create<ActorStateMachine>("DogMachine");
        // The machine and its default state have to be complete before MakeActor builds the dog
        // from this template.
        machine->SetDefaultStates({watching, barking, wagging});
        auto* dogKind = Assets::Create<ActorTemplate>("Dog");
        dogKind->stateMachine = machine;
        dogKind->defaultState = watching;
        dog = Farmyard::Testing::MakeActor(dogKind, "dog");
        sheepKind = Assets::Create<ActorTemplate>("Sheep");
        // The same container the query holds, so each actor made from this template carries the
        // tag that the dog's state looks for.
        sheepKind->tags = sheepQuery->queryTags;
        ability = GameObject::Create("Herding")->AddComponent<BaseActionAbility>();
        // The cost has no payer or variable name set yet. A test that sends a notification sets
        // both first.
        ability->_actionCosts = {cost};
        runtime.Step(); // the dog enters its first state
    }
    // Zero carrots still means a declared variable, which is a plain refusal. An actor without the
    // variable takes a different path that logs an error, and that one has its own test.
    Base2DActor* Sheep(const char* id, int carrots) {
        Base2DActor* sheep = Farmyard::Testing::MakeActor(sheepKind, id);
        sheep->GetGameObject()->AddComponent<ObjectVariables>()->declarations.Declare("carrots", carrots);
        return sheep;
    }
    // Works only on an actor that has the variables component, as those made by Sheep do, because
    // the component is dereferenced directly.
    static int Carrots(Base2DActor* actor) {
        return actor->GetComponent<ObjectVariables>()->declarations.Get<int>("carrots");
    }
    std::string DogState() const { return dog->StateMachine()->CurrentState()->ID(); }
    // Keeps just the Proc triggers that come with a target, so other effects the state plays do
    // not disturb the expected list. The callback captures `this` and must not be called after the
    // fixture is gone.
    PlayEffectsDelegate Recording() {
        return [this](AbilityEffectTrigger trigger, GameObject*, Actor* target, const Tags::TagQuery*, Actor*) {
            if (trigger == AbilityEffectTrigger::Proc && target) played.push_back(target->ID());
            return 0.0f;
        };
    }

    // Declared first, so it is constructed before the initializer of `cost` creates an asset, and
    // destroyed after the other members.
    Runtime runtime;
    LogCapture log;
    BaseOverlapState* watching = nullptr;
    ActorTemplate* sheepKind = nullptr;
    Base2DActor* dog = nullptr;
    CountingCost* cost = Assets::Create<CountingCost>("Counting");
    BaseActionAbility* ability = nullptr;
    std::vector<std::string> played;
};

TEST_F(OverlapStatesTest, TheFirstOverlappedActorThatCanPayIsTheOneReactedTo) {
    cost->WhoPaysAbilityCost = AbilityCostPayer::TargetOfAbility;
    cost->_scriptGraphVariableName = "carrots";
    // The order of this list decides the outcome. "poor" has 0 carrots and is refused, "rich" has
    // 1 and is chosen, and "later" could pay as well but comes too late.
    std::vector<Weak<Base2DActor>> overlapped{Sheep("poor", 0), Sheep("rich", 1), Sheep("later", 1)};
    // The notification goes to whatever state the dog is in, through the interface rather than the
    // concrete type. A null here would mean that the current state does not take overlaps.
    auto* state = dynamic_cast<INotifyOverlapState*>(dog->StateMachine()->CurrentState());
    ASSERT_NE(state, nullptr);
    state->NotifyOverlap(ability, overlapped, {}, Recording());
    EXPECT_EQ(log.Count("Can't pay cost, not activating overlap ability"), 1);
    // Since "later" also has a carrot, its absence shows that the search stops at the first actor
    // able to pay, not that it was turned down.
    EXPECT_EQ(cost->asked, (std::vector<std::string>{"poor", "rich"})) << "the third is not looked at";
    EXPECT_EQ(DogState(), "barking");
    EXPECT_EQ(played, std::vector<std::string>{"rich"});
    // On this path the cost is checked but not taken, so the 1 carrot stays. Being overlapped, in
    // the next test, does take it.
    EXPECT_EQ(Carrots(overlapped[1].Get()), 1) << "its own overlap commits nothing";
}

TEST_F(OverlapStatesTest, BeingOverlappedReactsAndPaysOrIsRefused) {
    cost->WhoPaysAbilityCost = AbilityCostPayer::TargetOfAbility;
    cost->_scriptGraphVariableName = "carrots";
    auto* state = dynamic_cast<INotifyOverlapState*>(dog->StateMachine()->CurrentState());
    ASSERT_NE(state, nullptr);
    // The refusal has to come first: it leaves the dog in "watching", so `state` is still the
    // current state for the second call. After a success the dog has moved on to "wagging".
    Base2DActor* poor = Sheep("poor", 0);
    state->NotifyOverlappedBy(ability, poor, Recording());
    EXPECT_EQ(DogState(), "watching");
    Base2DActor* rich = Sheep("rich", 3);
    state->NotifyOverlappedBy(ability, rich, Recording());
    EXPECT_EQ(DogState(), "wagging");
    // The sheep began with 3 and one was committed, so 2 remain. Here the check and the payment
    // both happen within the single notification.
    EXPECT_EQ(Carrots(rich), 2) << "paid one";
}

// Walks one actor through two ways of lacking the variable, first no component at all, then a
// component whose "carrots" has the wrong type. Both give false and an error in the log, each with
// its own message.
TEST_F(OverlapStatesTest, ACostWithoutItsVariableIsRefusedWithAnError) {
    ScriptGraphVariableAbilityCost* carrots = CarrotCost();
    Base2DActor* bare = Farmyard::Testing::MakeActor(sheepKind, "bare");
    EXPECT_FALSE(carrots->CanPayCost(ability, dog, bare));
    EXPECT_TRUE(log.Contains("Expected Variables component on actor for paying ability costs.", LogLevel::Error));
    // The name now matches and only the type is wrong, text instead of int, so the second message
    // can come only from the type check.
    bare->GetGameObject()->AddComponent<ObjectVariables>()->declarations.Declare("carrots", std::string("many"));
    EXPECT_FALSE(carrots->CanPayCost(ability, dog, bare));
    EXPECT_TRUE(log.Contains("Expected Variables component to have a declaration named carrots of type int", LogLevel::Error));
}

// Runs until cancelled.
class Barking : public BaseActionAbility {
protected:
    Routine RunActionAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Bark(); }

private:
    // Static, so the routine keeps no pointer to the ability. The loop has no exit of its own and
    // yields once a frame, which means that a run found stopped was ended from outside.
    static Routine Bark() {
        for (;;) co_await NextFrame();
    }
};

// Makes a template whose builder adds one ability to the root of the new object. The ID is given
// both to the template and to the ability, and the tests activate by that ID.
ObjectTemplate* AbilityTemplate(const char* id, bool consume = false) {
    // The lambda copies the ID into a string of its own because it can run after this function has
    // returned, when the caller's pointer may no longer be valid.
    return ObjectTemplate::Create(id, [id = std::string(id), consume](GameObject& root) {
        // The two branches give unrelated pointer types, so one is cast to the common base to let
        // the conditional expression compile.
        CharacterAbility* ability = consume ? static_cast<CharacterAbility*>(root.AddComponent<CharacterConsumeBaseAbility>())
                                            : root.AddComponent<Barking>();
        ability->_id = id;
        ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
    });
}

TEST_F(OverlapStatesTest, AStateRunsItsAbilityWhileCurrent) {
    auto* definition = Assets::Create<CharacterAbilityDefinition>("BarkDefinition");
    definition->abilityTemplate = AbilityTemplate("bark");
    auto* running = Assets::Create<RunAbilityState>("running");
    running->SetID("running");
    running->_abilityDef = definition;
    auto* idle = Assets::Create<ActorState>("idle");
    idle->SetID("idle");
    auto* machine = Assets::Create<ActorStateMachine>("BarkMachine");
    machine->SetDefaultStates({idle, running});
    auto* kind = Assets::Create<ActorTemplate>("Barker");
    kind->stateMachine = machine;
    // Starting in "idle" keeps the ability from being wanted before the manager exists, since the
    // manager is added only after the actor is made.
    kind->defaultState = idle;
    Base2DActor* barker = Farmyard::Testing::MakeActor(kind, "barker");
    auto* manager = barker->GetGameObject()->AddComponent<CharacterAbilityManager>();
    // The state refers to the ability by definition and the manager runs it, so the manager must
    // own it before "running" is entered.
    manager->GiveAbility(definition->CreateAbilityData());

    barker->ChangeState("running");
    // A handle to the first run is kept so that it can still be examined once the state that
    // started it has been left.
    Weak<CharacterAbility> first = dynamic_cast<RunAbilityState*>(barker->StateMachine()->CurrentState())->RunningAbility();
    ASSERT_TRUE(first && first->IsRunning());
    barker->ChangeState("idle");
    EXPECT_FALSE(first->IsRunning()) << "cancelled on leaving";
    runtime.Step();
    barker->ChangeState("running");
    // Asked by ID through the manager instead of through `first`, so the check holds whether or
    // not the second run uses the same instance.
    EXPECT_TRUE(manager->IsAbilityActive("bark")) << "a new activation";
}

TEST_F(OverlapStatesTest, RunsThatCannotGoOnEndInsteadOfHanging) {
    // No actor on the manager's object: no owner.
    auto* lonely = GameObject::Create("Lonely")->AddComponent<CharacterAbilityManager>();
    lonely->GiveAbility(AbilityTemplate("bark"));
    // "bark" never finishes by itself, so finding it stopped right after activation shows that the
    // missing owner ended it. The result still carries the ability, which is what lets the test
    // look at it.
    const CharacterAbilityRunResult orphan = lonely->TryActivateAbility("bark");
    EXPECT_FALSE(orphan.ability->IsRunning());
    EXPECT_TRUE(log.Contains("Owner was null, can't run ability"));

    // A consume ability dropped onto nothing ends at once.
    auto* manager = dog->GetGameObject()->AddComponent<CharacterAbilityManager>();
    manager->GiveAbility(AbilityTemplate("eat", true));
    const CharacterAbilityRunResult eat = manager->TryActivateAbility("eat");
    // Success reports that the activation went through, not that the run is still going. No frame
    // is stepped in between, so this run began and ended inside the call.
    ASSERT_EQ(eat.returnCode, CharacterAbilityReturnCode::Success);
    EXPECT_FALSE(eat.ability->IsRunning());
}

// Looks for what overlaps its owner at every frame.
class Sniffing : public Overlap2DBaseAbility {
public:
    // Holds the result of the latest frame only, as each pass clears it before filling it again.
    std::vector<std::string> found;

protected:
    Routine RunActionAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Sniff(this); }

private:
    // Takes a weak reference because the routine can outlast the ability. The loop tests it again
    // after each wait, so it stops instead of touching a destroyed object.
    static Routine Sniff(Weak<Sniffing> self) {
        while (self) {
            self->found.clear();
            for (const Weak<Base2DActor>& actor : self->GetOverlappedActors())
                if (actor) self->found.push_back(actor->ID());
            co_await NextFrame();
        }
    }
};

// Adds a manager to the owner, gives it the ability and activates it. With an empty collider name
// the overlap type keeps its default; otherwise the search is limited to the collider of that
// name.
Sniffing* StartSniffing(Base2DActor* owner, const char* colliderName) {
    auto* manager = owner->GetGameObject()->AddComponent<CharacterAbilityManager>();
    manager->GiveAbility(ObjectTemplate::Create("sniff", [name = std::string(colliderName)](GameObject& root) {
        auto* sniff = root.AddComponent<Sniffing>();
        sniff->_id = "sniff";
        sniff->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
        if (!name.empty()) {
            sniff->overlapType = Overlap2DType::Collider;
            sniff->colliderName = name;
        }
    }));
    return dynamic_cast<Sniffing*>(manager->TryActivateAbility("sniff").ability.Get());
}

// Kinematic bodies stay where they are put, since gravity does not move them. Extra colliders have
// the same size and place, so another body touching one touches them all.
void GiveBody(Base2DActor* actor, int colliders = 1) {
    actor->GetGameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    for (int i = 0; i < colliders; ++i) actor->GetGameObject()->AddComponent<BoxCollider2D>()->SetSize({1, 1});
}

TEST_F(OverlapStatesTest, AnOverlapAbilityWithoutItsColliderLogsAtEveryStepAndFindsNothing) {
    Sniffing* sniff = StartSniffing(dog, "Nose");
    ASSERT_NE(sniff, nullptr);
    runtime.StepFrames(2);
    EXPECT_TRUE(sniff->found.empty());
    // One message comes from the first pass, made on activation before the first wait, and one
    // from each of the 2 stepped frames, which makes 3.
    EXPECT_EQ(log.Count("[Overlap2DBaseAbility] failed to find named Collider2D Nose on dog"), 3);
}

TEST_F(OverlapStatesTest, AnActorTouchingWithSeveralCollidersIsFoundOnce) {
    GiveBody(dog);
    Base2DActor* near = Sheep("near", 0);
    // Two boxes in the same place touch the dog's box twice, so without merging by actor "near"
    // would be listed two times.
    GiveBody(near, 2);
    Base2DActor* far = Sheep("far", 0);
    GiveBody(far);
    // Boxes of width 1 reach 0.5 from their centres, so the dog's ends at 0.5 and this one begins
    // at 4.5, well clear of it.
    far->GetTransform()->SetPosition({5, 0, 0});
    Sniffing* sniff = StartSniffing(dog, "");
    runtime.StepFrames(3);
    EXPECT_EQ(sniff->found, std::vector<std::string>{"near"});
}

} // namespace
