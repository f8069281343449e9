/*
 * Exercises a controller from two sides: the pawn it holds and the state it runs. Possession is
 * read from the pawn and from the controller, and through event assets whose listeners record what
 * they are told. The state side puts a counting state into an authored machine, activates a player
 * that uses it, and checks that a copy runs while the authored state stays untouched. Each test
 * makes its Runtime first, before the assets and objects that live in it.
 */
#include "abilities/controllers/controller.h"

#include "abilities/controllers/controller_state.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/player_controller.h"

#include "actors/base_2d_actor.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(Controller, TellsEachPawnWhenItTakesOrGivesItUp) {
    Runtime runtime;
    auto* kind = Assets::Create<ActorTemplate>("Cow");
    Base2DActor* daisy = Farmyard::Testing::MakeActor(kind, "daisy");
    Base2DActor* bella = Farmyard::Testing::MakeActor(kind, "bella");
    auto* farmer = GameObject::Create("Farmer")->AddComponent<Controller>();

    farmer->Possess(daisy);
    EXPECT_EQ(daisy->Controller(), farmer);
    // Taking a second pawn lets go of the first one without a call to Unpossess.
    farmer->Possess(bella);
    EXPECT_EQ(daisy->Controller(), nullptr);
    EXPECT_EQ(bella->Controller(), farmer);
    farmer->Unpossess();
    EXPECT_EQ(bella->Controller(), nullptr);
    EXPECT_EQ(farmer->PossessedPawn(), nullptr);

    // A pawn destroyed while possessed reads as none, and the next possession goes on from there.
    farmer->Possess(daisy);
    // The daisy pointer dangles from here on, so only the controller is asked what it holds.
    Object::DestroyImmediate(daisy->GetGameObject());
    EXPECT_EQ(farmer->PossessedPawn(), nullptr);
    farmer->Possess(bella);
    EXPECT_EQ(bella->Controller(), farmer);
}

// Counts its frames and remembers the controller it saw on entry.
class CountingState : public Engine::AssetType<CountingState, ControllerState> {
public:
    void Enter() override { entered = Controller(); }
    void Update() override { ++frames; }
    // The qualified type is needed because inside this class the plain name Controller finds the
    // inherited method that Enter calls.
    Veltra::Controller* entered = nullptr;
    int frames = 0;
};

TEST(Controller, RaisesPossessionEventsOnlyWhenThePawnChanges) {
    Runtime runtime;
    auto* kind = Assets::Create<ActorTemplate>("Cow");
    Base2DActor* daisy = Farmyard::Testing::MakeActor(kind, "daisy");
    Base2DActor* bella = Farmyard::Testing::MakeActor(kind, "bella");
    auto* farmer = GameObject::Create("Farmer")->AddComponent<Controller>();
    std::vector<Object*> possessed, unpossessed;
    int changed = 0;
    farmer->_onPossessed = Assets::Create<ObjectGameEvent>();
    farmer->_onUnpossessed = Assets::Create<ObjectGameEvent>();
    farmer->_onPossessedChanged = Assets::Create<ObjectGameEvent>();
    farmer->OnPossessed()->AddListener([&](Object* const& pawn, Object*) { possessed.push_back(pawn); });
    farmer->OnUnpossessed()->AddListener([&](Object* const& pawn, Object*) { unpossessed.push_back(pawn); });
    farmer->OnPossessedChanged()->AddListener([&](Object* const&, Object*) { ++changed; });

    farmer->Possess(daisy);
    // Possessing the pawn already held raises nothing, so the list and the count stay at one.
    farmer->Possess(daisy);
    EXPECT_EQ(possessed, std::vector<Object*>{daisy});
    EXPECT_EQ(changed, 1);
    // Possessing null works as a release: the old pawn is reported as given up, nothing as taken,
    // and the change counts once.
    farmer->Possess(nullptr);
    EXPECT_EQ(unpossessed, std::vector<Object*>{daisy});
    EXPECT_EQ(possessed.size(), 1u);
    EXPECT_EQ(changed, 2);
    // Nothing is held any more, so this release is silent.
    farmer->Unpossess();
    EXPECT_EQ(changed, 2);

    // A pawn gone while possessed leaves without an event.
    farmer->Possess(bella);
    Object::DestroyImmediate(bella->GetGameObject());
    farmer->Possess(daisy);
    EXPECT_EQ(unpossessed, std::vector<Object*>{daisy});
    EXPECT_EQ(possessed.back(), daisy);
}

TEST(Controller, RunsItsOwnCopyOfTheMachineFromTheDefaultState) {
    Runtime runtime;
    auto* authored = Assets::Create<CountingState>("Idle");
    authored->SetID("idle");
    auto* machine = Assets::Create<ControllerStateMachine>("Machine");
    machine->SetDefaultStates({authored});
    // The fields are set as content sets them, before the creation hooks.
    GameObject* object = GameObject::Create("Player");
    object->SetActive(false);
    auto* player = object->AddComponent<PlayerController>();
    player->_stateMachine = machine;
    player->_defaultStateID = std::string("idle");
    // Activation makes the copy of the machine and enters the default state, as the checks below
    // read both before any frame has run.
    object->SetActive(true);

    ASSERT_NE(player->StateMachine(), machine);
    EXPECT_EQ(player->CurrentStateID(), "idle");
    auto* running = dynamic_cast<CountingState*>(player->StateMachine()->CurrentState());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->entered, player);
    runtime.StepFrames(3);
    // Exactly one update per frame, and none from the activation itself.
    EXPECT_EQ(running->frames, 3);
    // The states are copied along with the machine; a shared one would have counted here too.
    EXPECT_EQ(authored->frames, 0);
}

} // namespace
