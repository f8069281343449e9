// The bale attachment holds bales on its lower carrier, lifts all of them and brings them down
// again (also when it leaves its vehicle); a bale it picks up sheds what was stacked on it, and
// a bale taken off is an ordinary thing again.

#include "actors/vehicles/haybale_attachment.h"
#include "actors/vehicles/haybale_stack_blocker.h"

#include "actors/actor_template.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Actor2DWorld;

// Given to the blocker of each bale as its Grab layer and expected on a bale for as long as the
// fork holds it.
constexpr int kHeldLayer = 6;

// Ground lies at height -3 from x -8 to 8, which is why a bale that has fallen is expected at -3.
// Fork() and Bale() build the actors, and Fork() also fills in the two carriers that the tests
// compare parents with, so it has to run before down or up is read.
class HaybaleAttachmentTest : public Actor2DWorld {
protected:
    HaybaleAttachmentTest() { Ground(-8, 8, -3); }

    // A fork 1.5 wide at x 0 whose upper carrier is 1.5 above the lower one; it turns what it
    // holds by 10 degrees.
    HaybaleAttachment* Fork() {
        auto* fork = Surface<HaybaleAttachment>("fork", {0, -3, 0}, {1.5f, 0.5f}, 0, {"Thing.bale"});
        fork->_alwaysCenterHeldItem = true;
        fork->_dropRotationOffset = {0, 0, 10};
        down = GameObject::Create("Down", fork->GetTransform())->GetTransform();
        up = GameObject::Create("Up", fork->GetTransform())->GetTransform();
        // Only the upper carrier is moved; the lower one stays on the fork's origin. A bale
        // centred on either has local x and y of 0, so the parent, not the local position, tells
        // which one holds it.
        up->SetLocalPosition({0, 1.5f, 0});
        fork->HaybaleParentDown = down;
        fork->HaybaleParentUp = up;
        auto* lifted = Assets::Create<ActorState>("lifted");
        // The ids come from the attachment's own constants, the same ones the tests pass to
        // ChangeState.
        lifted->SetID(std::string(HaybaleAttachment::LiftedStateID));
        auto* ready = Assets::Create<ActorState>("ready");
        ready->SetID(std::string(HaybaleAttachment::ReadyStateID));
        auto* machine = Assets::Create<ActorStateMachine>("ForkMachine");
        machine->SetDefaultStates({ready, lifted});
        // The template needs its machine and default state before InitializeStateMachine, and the
        // change to ready comes after it, so each test starts with the fork down.
        fork->_template->stateMachine = machine;
        fork->_template->defaultState = ready;
        fork->InitializeStateMachine();
        fork->ChangeState(HaybaleAttachment::ReadyStateID);
        return fork;
    }
    // A bale 0.8 wide and 0.6 high that takes one bale on its top.
    Draggable2DObject* Bale(const std::string& name, float x) {
        // Made with the first bale and shared by the later ones of the same test; each test has a
        // fresh fixture, so it starts out null.
        if (!baleKind) baleKind = Kind("bale");
        auto* bale = Actor<Draggable2DObject>(name, {x, -3, 0}, {0.8f, 0.6f}, nullptr, baleKind);
        bale->_dropSnapCollider = bale->GetComponent<BoxCollider2D>();
        // A free bale does take another one. Without this and the query below, the checks that a
        // held bale takes nothing would prove little.
        bale->_maxStackSize = 1;
        bale->_tagQueryForObjectsToPlaceOnToThis = Query(name + "Takes", {"Thing.bale"});
        auto* blocker = bale->GetGameObject()->AddComponent<HaybaleStackBlocker>();
        blocker->Grab = kHeldLayer;
        // The layer of a bale that is free: the tests expect it back once a bale is shed or taken
        // off.
        blocker->GrabAndDrop = kPlacementLayer;
        return bale;
    }
    static float TurnZ(const Base2DActor* actor) {
        // Angles above 180 are read as negative ones, 350 as -10, so that a tiny tilt the other
        // way, such as 359.995, still counts as near 0.
        const float z = actor->GetTransform()->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // On its carrier's origin; its depth is its own.
    static float LocalDistance(const Base2DActor* actor) {
        const Vector3 local = actor->GetTransform()->LocalPosition();
        return std::hypot(local.x, local.y);
    }

    Transform* down = nullptr;
    Transform* up = nullptr;
    ActorTemplate* baleKind = nullptr;
};

TEST_F(HaybaleAttachmentTest, EveryBaleGoesUpWhenLiftedAndDownWhenReadyOrWhenTheForkLeavesItsVehicle) {
    HaybaleAttachment* fork = Fork();
    // All three start well away from the fork at x 0, so a distance of 0 from the carrier shows
    // that the hold moved them.
    std::vector<Draggable2DObject*> bales{Bale("bale1", -3), Bale("bale2", 3), Bale("bale3", 5)};
    for (Draggable2DObject* bale : bales) fork->BeginHold(bale, true, true, false);
    runtime.StepFrames(2);
    EXPECT_EQ(fork->HeldActors().size(), 3u);
    for (Draggable2DObject* bale : bales) {
        EXPECT_EQ(bale->GetTransform()->Parent(), down) << bale->GetGameObject()->GetName();
        EXPECT_NEAR(LocalDistance(bale), 0, 1e-4f);
        EXPECT_NEAR(TurnZ(bale), 10, 0.01f);
        EXPECT_TRUE(bale->BlockChildrenOverride) << "nothing is stacked on a held bale";
        EXPECT_EQ(bale->GetGameObject()->GetLayer(), kHeldLayer);
        EXPECT_EQ(bale->HoldingObject(), fork);
    }

    struct Step {
        const char* what;
        std::function<void()> act;
        // The carrier the bales are expected on once act has run and two frames have passed.
        Transform* carrier;
    };
    // The steps build on each other. The second lift shows that bales brought down are still held,
    // and the last step starts from lifted, so finding them on the lower carrier shows that
    // leaving the vehicle lowers them by itself.
    for (const Step& step : {Step{"lifted", [&] { fork->ChangeState(HaybaleAttachment::LiftedStateID); }, up},
                             Step{"ready", [&] { fork->ChangeState(HaybaleAttachment::ReadyStateID); }, down},
                             Step{"lifted again", [&] { fork->ChangeState(HaybaleAttachment::LiftedStateID); }, up},
                             Step{"off the vehicle", [&] { fork->NotifyDroppedFromVehicle(nullptr); }, down}}) {
        step.act();
        runtime.StepFrames(2);
        for (Draggable2DObject* bale : bales) {
            EXPECT_EQ(bale->GetTransform()->Parent(), step.carrier) << step.what;
            EXPECT_NEAR(LocalDistance(bale), 0, 1e-4f) << step.what;
            EXPECT_NEAR(TurnZ(bale), 10, 0.01f) << step.what;
            EXPECT_EQ(bale->GetGameObject()->GetLayer(), kHeldLayer) << step.what;
        }
    }
    // Leaving the vehicle has to change the state as well as move the bales, or the fork would
    // count as lifted with its load down.
    EXPECT_EQ(fork->StateMachine()->CurrentState()->ID(), HaybaleAttachment::ReadyStateID);
    EXPECT_TRUE(log.Contains("[HaybaleAttachment] state changed baleattachment.lifted"));

    // Held while lifted (as when a fork left lifted loads before its bales), a bale goes up at
    // once and comes down with the others.
    fork->ChangeState(HaybaleAttachment::LiftedStateID);
    Draggable2DObject* late = Bale("bale4", -5);
    fork->BeginHold(late, true, true, false);
    // No frame is stepped between the hold and this check, nor between the change to ready and the
    // next one: the bale is put on its carrier within the call itself.
    EXPECT_EQ(late->GetTransform()->Parent(), up);
    fork->ChangeState(HaybaleAttachment::ReadyStateID);
    EXPECT_EQ(late->GetTransform()->Parent(), down);
    EXPECT_EQ(fork->HeldActors().size(), 4u);
}

TEST_F(HaybaleAttachmentTest, APickedUpBaleShedsTheBaleStackedOnItWhichFallsToTheGround) {
    HaybaleAttachment* fork = Fork();
    Draggable2DObject* lower = Bale("lower", 3);
    Draggable2DObject* upper = Bale("upper", 3);
    lower->BeginHold(upper, true, true, false);
    runtime.StepFrames(2);
    // Makes sure that there is a stack to shed; otherwise the checks after the fork's hold would
    // pass without proving anything.
    ASSERT_EQ(upper->GetTransform()->Parent(), lower->GetTransform());

    fork->BeginHold(lower, true, true, false);
    EXPECT_EQ(lower->GetTransform()->Parent(), down);
    // Checked before a frame runs, so the upper bale has to be let go during the fork's BeginHold.
    EXPECT_FALSE(upper->GetTransform()->IsChildOf(fork->GetTransform()));
    EXPECT_EQ(upper->HoldingObject(), nullptr);
    EXPECT_TRUE(lower->HeldActors().empty());
    // Time for the fall, after which the parent is checked again in case the bale was caught on
    // its way down.
    runtime.StepSeconds(2);
    EXPECT_FALSE(upper->GetTransform()->IsChildOf(fork->GetTransform())) << "not fallen back on its bale";
    EXPECT_NEAR(At(upper).y, -3, 0.05f) << "it fell to the ground";
    EXPECT_EQ(upper->GetGameObject()->GetLayer(), kPlacementLayer);
}

TEST_F(HaybaleAttachmentTest, ABaleTakenOffIsFreeAgainUprightOnTheGrabAndDropLayer) {
    HaybaleAttachment* fork = Fork();
    Draggable2DObject* bale = Bale("bale", 3);
    fork->BeginHold(bale, true, true, false);
    runtime.StepFrames(2);
    // The block must be on here, so that finding it off at the end is a change and not a flag that
    // was never set.
    ASSERT_TRUE(bale->BlockChildrenOverride);

    // Lets go 1 above the ground at x 4, well clear of the fork, which reaches only to x 0.75, so
    // the bale falls to the ground and not back on the fork.
    Carry(bale, 4, -2);
    runtime.StepSeconds(2);
    EXPECT_FALSE(bale->GetTransform()->IsChildOf(fork->GetTransform()));
    EXPECT_TRUE(fork->HeldActors().empty());
    EXPECT_FALSE(bale->BlockChildrenOverride);
    EXPECT_EQ(bale->GetGameObject()->GetLayer(), kPlacementLayer);
    // The 10 degrees the fork gave it must be gone.
    EXPECT_NEAR(TurnZ(bale), 0, 0.01f);
    EXPECT_NEAR(At(bale).y, -3, 0.05f);
}

} // namespace
