/*
 * These tests check what a container accepts and where it puts what it holds. Acceptance is tried
 * both by carrying an actor over the basket and by asking FilterDrop directly. Layout is tried
 * through BeginHold, which skips the carrying, and is then read from the child's local position
 * and turn. Lid states, bottom alignment, fanning and crate places are each switched on by fields
 * or tags set on an otherwise plain basket, and the ratio function is tested by itself at the end.
 */
#include "actors/containers/container_2d_object.h"

#include "actors/actor_template.h"
#include "actors/presentation/crate_state_selector.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Actor2DWorld;

// A basket 3 wide and 0.5 high at (0, -3) on ground whose top is at -3; its surface runs from
// x -1.5 to 1.5. Apples are 0.4 wide.
class ContainerTest : public Actor2DWorld {
protected:
    ContainerTest() { Ground(-8, 8, -3); }

    Container2DObject* Basket(std::vector<std::string> accepts = {"Thing.apple"}) {
        return Surface<Container2DObject>("basket", {0, -3, 0}, {3, 0.5f}, 0, accepts);
    }
    Draggable2DObject* Apple(float x) { return Actor("apple", {x, -3, 0}, {0.4f, 0.4f}); }

    // Let go of it over the basket's middle, as a finger would.
    void PutIn(Base2DActor* actor) {
        // The release point is 1.5 above the basket's base, so the actor still has to come down.
        // The wait lets that finish before a test looks at the holder.
        Carry(actor, 0, -1.5f);
        runtime.StepSeconds(1.5);
    }

    static float LocalX(const Base2DActor* actor) { return actor->GetTransform()->LocalPosition().x; }
    // Euler angles read from 0 to 360, so a turn of -25 comes back as 335. Values above 180 are
    // shifted down by 360, which lets tests compare signed angles.
    static float TurnZ(const Base2DActor* actor) {
        const float z = actor->GetTransform()->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // A machine with the states "open" and "closed", the container starting closed.
    void GiveLid(Container2DObject* box) {
        auto* open = Assets::Create<ActorState>("open");
        open->SetID("open");
        auto* closed = Assets::Create<ActorState>("closed");
        closed->SetID("closed");
        auto* machine = Assets::Create<ActorStateMachine>("LidMachine");
        machine->SetDefaultStates({open, closed});
        box->_template->stateMachine = machine;
        box->_template->defaultState = closed;
        box->InitializeStateMachine();
        box->ChangeState("closed");
    }
};

TEST_F(ContainerTest, ItTakesOnlyWhatItsPlacementQueryAccepts) {
    Container2DObject* basket = Basket();
    Draggable2DObject* apple = Apple(-5);
    Draggable2DObject* stone = Actor("stone", {-6, -3, 0}, {0.4f, 0.4f});
    runtime.Step();
    PutIn(stone);
    EXPECT_EQ(stone->HoldingObject(), nullptr);
    // Asking the filter directly shows that the stone is refused by the query and did not merely
    // miss the basket.
    EXPECT_FALSE(basket->FilterDrop(stone->Draggable()));
    PutIn(apple);
    EXPECT_EQ(apple->HoldingObject(), static_cast<IHoldObject*>(basket));
}

TEST_F(ContainerTest, ALiddedBoxTakesAndShowsItsContentsOnlyWhileOpen) {
    Container2DObject* box = Basket();
    box->_onlyAllowPlacementsWhenOpen = true;
    box->_openStateID = std::string("open");
    box->_closedStateID = std::string("closed");
    GameObject* lidUp = GameObject::Create("LidUp", box->GetTransform());
    GameObject* lidDown = GameObject::Create("LidDown", box->GetTransform());
    box->_openStateObjects = {lidUp};
    box->_closedStateObjects = {lidDown};
    Draggable2DObject* apple = Apple(-5);
    runtime.Step();
    // Without a machine to ask, nothing goes in.
    EXPECT_FALSE(box->FilterDrop(apple->Draggable()));
    EXPECT_EQ(log.Count("there is no state machine or current state to evaluate from"), 1);

    GiveLid(box);
    EXPECT_TRUE(lidDown->ActiveSelf());
    EXPECT_FALSE(lidUp->ActiveSelf());
    EXPECT_FALSE(box->FilterDrop(apple->Draggable()));
    box->ChangeState("open");
    EXPECT_TRUE(lidUp->ActiveSelf());
    EXPECT_FALSE(lidDown->ActiveSelf());
    PutIn(apple);
    ASSERT_EQ(apple->HoldingObject(), static_cast<IHoldObject*>(box));

    // Closing deactivates the held apple but not the box, and it stays held, so opening the box
    // again is enough to bring it back.
    box->ChangeState("closed");
    EXPECT_FALSE(apple->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    box->ChangeState("open");
    EXPECT_TRUE(apple->GetGameObject()->ActiveSelf());

    // An id of only blanks counts as undefined. The box is open at this point and would otherwise
    // accept the apple, so the refusal comes from the id alone.
    box->_closedStateID = std::string(" ");
    EXPECT_FALSE(box->FilterDrop(apple->Draggable()));
    EXPECT_EQ(log.Count("closed state id is not defined"), 1);
}

TEST_F(ContainerTest, AlongTheBottomChildrenSpreadEndToEndAndANewcomerIsPreviewedLast) {
    Container2DObject* basket = Basket();
    basket->_alignmentType = ContainedObjectAlignmentType::Bottom;
    std::vector<Draggable2DObject*> apples{Apple(-6), Apple(-5), Apple(-4)};
    runtime.Step();
    basket->BeginHold(apples[0], true, true, false);
    EXPECT_NEAR(LocalX(apples[0]), 0, 1e-3f);
    basket->BeginHold(apples[1], true, true, false);

    // A third would go to the right end, inset by its half-width; taken, it moves the others.
    const Vector2 preview = basket->GetLocalPositionForChild(apples[2]->Draggable());
    EXPECT_NEAR(preview.x, 1.3f, 1e-3f);
    basket->BeginHold(apples[2], true, true, false);
    EXPECT_NEAR(LocalX(apples[0]), -1.3f, 1e-3f);
    EXPECT_NEAR(LocalX(apples[1]), 0, 1e-3f);
    EXPECT_NEAR(LocalX(apples[2]), 1.3f, 1e-3f);
}

TEST_F(ContainerTest, AFanTurnsItsChildrenEvenlyAcrossItsSpread) {
    Container2DObject* hand = Basket({"Thing.card"});
    hand->_fanOutHeldItemsEqually = true;
    // The spread reaches this far to each side of the offset. Three cards have ratios 0, 0.5 and
    // 1, which give -30, 0 and 30; adding the offset of 5 makes -25, 5 and 35. A single card has
    // ratio 0.5 and shows the offset alone.
    hand->_fanOutDegreesTotal = 30;
    hand->_dropRotationOffset = {0, 0, 5};
    std::vector<Draggable2DObject*> cards;
    for (int i = 0; i < 3; ++i) cards.push_back(Actor("card", {-6.0f + i, -3, 0}, {0.4f, 0.6f}));
    runtime.Step();
    hand->BeginHold(cards[0], true, true, false);
    EXPECT_NEAR(TurnZ(cards[0]), 5, 1e-2f);
    hand->BeginHold(cards[1], true, true, false);
    hand->BeginHold(cards[2], true, true, false);
    EXPECT_NEAR(TurnZ(cards[0]), -25, 1e-2f);
    EXPECT_NEAR(TurnZ(cards[1]), 5, 1e-2f);
    EXPECT_NEAR(TurnZ(cards[2]), 35, 1e-2f);
}

TEST_F(ContainerTest, ACratePutsPiecesInTheirOwnPlacesUntilItIsFull) {
    Container2DObject* crate = Basket({"Thing.melon"});
    // This tag makes the container use the places its pieces bring along instead of its ordinary
    // layout.
    crate->GetTagContainer()->AddTag(Tags::Tag::CreateTag(Container2DObject::CrateTagString));
    std::vector<Draggable2DObject*> melons;
    for (int i = 0; i < 3; ++i) {
        Draggable2DObject* melon = Actor("melon", {-6.0f + i, -3, 0}, {0.4f, 0.4f});
        auto* selector = melon->GetGameObject()->AddComponent<CrateStateSelector>();
        CrateStateSelector::CrateState left, right;
        left.XPositionDouble = -0.8;
        left.YPositionDouble = 0.5;
        left.ZRotationDouble = 20;
        right.XPositionDouble = 0.8;
        right.YPositionDouble = 0.5;
        right.Flipped = true;
        // Each melon carries the same two places, one to the left and one to the right. Three
        // melons share them, so the third finds both taken.
        selector->CrateStates = {left, right};
        melons.push_back(melon);
    }
    runtime.Step();
    crate->BeginHold(melons[0], true, true, false);
    crate->BeginHold(melons[1], true, true, false);
    // Which of the two places the first melon gets is left open. The test only requires that the
    // two melons take opposite sides, then works out which is which.
    const float first = LocalX(melons[0]), second = LocalX(melons[1]);
    EXPECT_NEAR(std::abs(first), 0.8f, 1e-3f);
    EXPECT_NEAR(second, -first, 1e-3f);
    const Draggable2DObject* onTheRight = first > 0 ? melons[0] : melons[1];
    Draggable2DObject* onTheLeft = first > 0 ? melons[1] : melons[0];
    // A flipped place shows as a negative x scale, and only the right-hand place is flipped.
    EXPECT_LT(onTheRight->GetTransform()->LocalScale().x, 0);
    EXPECT_NEAR(TurnZ(onTheLeft), 20, 1e-2f);

    // Taken out and put back where it lies, a piece keeps its place.
    crate->EndHold(onTheLeft);
    crate->BeginHold(onTheLeft, true, false, false);
    runtime.StepSeconds(1);
    EXPECT_NEAR(LocalX(onTheLeft), -0.8f, 1e-3f);

    // Full: the third takes the ordinary place.
    crate->BeginHold(melons[2], true, true, false);
    // The distance is measured from both crate places at once: x -0.8 and x 0.8 would each give 0
    // here, so more than 0.05 means neither was reused.
    EXPECT_GT(std::abs(std::abs(LocalX(melons[2])) - 0.8f), 0.05f);
}

TEST(ContainerRatios, ChildrenSpreadFromZeroToOneAndASingleOneSitsInTheMiddle) {
    struct Case {
        int index, count;
        float ratio;
    };
    // The ratio is index / (count - 1), so 1 of 4 gives 1/3. With a count of 1 that would divide
    // by zero, which is why a single child has its own answer, 0.5.
    for (Case c : {Case{0, 1, 0.5f}, Case{0, 3, 0}, Case{1, 3, 0.5f}, Case{2, 3, 1}, Case{1, 4, 1.0f / 3}})
        EXPECT_FLOAT_EQ(Container2DObject::GetChildPositionRatioByIndex(c.index, c.count), c.ratio)
            << c.index << " of " << c.count;
}

} // namespace
