/*
 * Tests a box that, once opened, asks for one of the toys still outside it. The constructor builds
 * the box with its open and closed states, a holder that stands for its inside, three toys and a
 * stone. Start steps the first frames, Open changes the box's state, which the game follows, and
 * PutIn places a toy and waits. The tests then compare the request, the lists of toys in and out
 * of the box, and the bubble's renderer, which must go off when nothing is left to ask for.
 */
#include "minigames/toybox/toy_box_mini_game.h"

#include "actors/i_hold_object.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/static_2d_object.h"
#include "engine/render/sprite_renderer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::ActorState;
using Veltra::ActorStateMachine;
using Veltra::Base2DActor;
using Veltra::Abilities::ToyBoxMiniGame;

// A box with one holder inside, a ball, a duck and a boat as toys, and a stone that is not one.
class ToyBoxTest : public Actor2DWorld {
protected:
    ToyBoxTest() {
        open = Assets::Create<ActorState>("open");
        open->SetID("toybox.open");
        closed = Assets::Create<ActorState>("closed");
        closed->SetID("toybox.closed");
        auto* machine = Assets::Create<ActorStateMachine>("ToyBoxMachine");
        machine->SetDefaultStates({closed, open});
        auto* boxKind = Kind("box");
        boxKind->stateMachine = machine;
        boxKind->defaultState = closed;
        box = Actor<Veltra::Static2DObject>("box", {0, 0, 0}, {2, 1}, nullptr, boxKind);
        holder = Surface<Veltra::Static2DObject>("inside", {0, 3, 0}, {2, 0.5f}, 0, {"Thing"});
        // A surface, unlike the other toys, so that another toy can be put on the ball.
        ball = Surface("ball", {4, 0, 0}, {0.5f, 0.5f}, 0, {"Thing"});
        duck = Actor("duck", {6, 0, 0}, {0.5f, 0.5f});
        boat = Actor("boat", {8, 0, 0}, {0.5f, 0.5f});
        Actor("stone", {-4, 0, 0}, {0.5f, 0.5f});
        GameObject* bubble = GameObject::Create("Bubble", box->GetTransform());
        renderer = bubble->AddComponent<SpriteRenderer>();
        BuildScope build;
        game = GameObject::Create("ToyBoxMiniGame")->AddComponent<ToyBoxMiniGame>();
        game->toyBoxActor = box;
        game->toyboxHolders.emplace_back(holder);
        game->openState = open;
        game->closeState = closed;
        game->spriteRenderer = renderer;
        // The stone has no entry here, so the game finds three toys among the four small actors.
        game->objectTag = Query("toys", {"Thing.ball", "Thing.duck", "Thing.boat"});
    }

    void Start() { runtime.StepFrames(2); }
    void Open() { box->StateMachine()->ChangeState("toybox.open"); }
    void PutIn(Base2DActor* toy, Base2DActor* onto = nullptr) {
        Base2DActor* target = onto ? onto : holder;
        // Places through the target's draggable and then gives the toy a second to arrive, since
        // the game's lists are read next.
        EXPECT_TRUE(target->Draggable()->TryPlace({0, 0, 0}, toy->Draggable(), false));
        runtime.StepSeconds(1);
    }
    int Outside() const { return static_cast<int>(game->toysOutsideBox.size()); }

    ActorState* open = nullptr;
    ActorState* closed = nullptr;
    Veltra::Static2DObject* box = nullptr;
    Veltra::Static2DObject* holder = nullptr;
    Base2DActor* ball = nullptr;
    Base2DActor* duck = nullptr;
    Base2DActor* boat = nullptr;
    SpriteRenderer* renderer = nullptr;
    ToyBoxMiniGame* game = nullptr;
};

TEST_F(ToyBoxTest, OpeningAsksForAToyOutsideAndPuttingItInAsksForAnother) {
    Start();
    EXPECT_EQ(game->toys.size(), 3u);
    EXPECT_FALSE(game->isOpen);
    Open();
    EXPECT_TRUE(game->isOpen);
    EXPECT_TRUE(renderer->IsEnabled());
    ASSERT_TRUE(game->requestedToy);
    EXPECT_EQ(Outside(), 3);
    for (int i = 0; i < 3; ++i) {
        Base2DActor* asked = game->requestedToy.Get();
        PutIn(asked);
        EXPECT_EQ(static_cast<int>(game->toysInBox.size()), i + 1);
        // The third toy leaves no other to ask for, so the request is compared only after the
        // first two.
        if (i < 2) {
            EXPECT_NE(game->requestedToy.Get(), asked) << "a toy in the box is not asked for";
        }
    }
    EXPECT_FALSE(renderer->IsEnabled()) << "every toy is in";
    box->StateMachine()->ChangeState("toybox.closed");
    EXPECT_FALSE(game->isOpen);
}

TEST_F(ToyBoxTest, AToyOnAToyInTheBoxCountsAsOutside) {
    Start();
    Open();
    PutIn(ball);
    ball->BeginHold(duck, true, true, false);
    ASSERT_EQ(duck->HoldingObject(), static_cast<IHoldObject*>(ball));
    // Emptied by hand so that the 2 below must come from a fresh count on placing the boat: ball
    // and boat lie in the holder, the duck on the ball and so outside.
    game->toysInBox.clear();
    PutIn(boat);
    ASSERT_EQ(game->toysInBox.size(), 2u);
    EXPECT_EQ(Outside(), 1);
    EXPECT_EQ(game->toysOutsideBox[0].Get(), duck);
}

TEST_F(ToyBoxTest, ARequestedToyThatIsDestroyedGivesWayToAnother) {
    Start();
    Open();
    for (int i = 0; i < 2; ++i) {
        Base2DActor* asked = game->requestedToy.Get();
        ASSERT_NE(asked, nullptr);
        Object::Destroy(asked->GetGameObject());
        // Two frames let the destruction finish and the game choose again.
        runtime.StepFrames(2);
        ASSERT_TRUE(game->requestedToy) << "round " << i;
        // Destroyed toys leave the list: 2 remain after the first round, 1 after the second.
        EXPECT_EQ(game->toys.size(), static_cast<std::size_t>(2 - i));
    }
    Object::Destroy(game->requestedToy->GetGameObject());
    runtime.StepFrames(2);
    EXPECT_TRUE(game->toys.empty());
    EXPECT_FALSE(renderer->IsEnabled());
}

} // namespace
