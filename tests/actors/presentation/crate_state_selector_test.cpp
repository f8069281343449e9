#include "actors/presentation/crate_state_selector.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::CrateStateSelector;
using State = CrateStateSelector::CrateState;

Transform* Posed(Transform* parent, Vector2 at, float degrees, bool flipped) {
    Transform* item = GameObject::Create("item", parent)->GetTransform();
    item->SetLocalPosition({at.x, at.y, 0});
    item->SetLocalEulerAngles({0, 0, degrees});
    item->SetLocalScale({flipped ? -1.0f : 1.0f, 1, 1});
    return item;
}

State Pose(double z, double x, double y, bool flipped = false) {
    State state;
    state.ZRotationDouble = z;
    state.XPositionDouble = x;
    state.YPositionDouble = y;
    state.Flipped = flipped;
    return state;
}

// Poses are equal within a degree around the circle, at equal rounded places and flips.
TEST(CrateStateSelectorTest, PosesCompareAroundTheCircleAfterRounding) {
    Runtime runtime;
    struct Case {
        State a, b;
        bool equal;
    };
    for (const Case& c : {Case{Pose(359.6, 0, 0), Pose(0.2, 0, 0), true}, Case{Pose(10, 0, 0), Pose(11, 0, 0), false},
                          Case{Pose(0, 0.1, 0), Pose(0, 0.1, 0, true), false}}) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ZRotationDouble << " and " << c.b.ZRotationDouble;
    }
    // Places that differ beyond the second decimal round to one; a tie goes to the even one.
    Transform* crate = GameObject::Create("crate")->GetTransform();
    EXPECT_TRUE(State(Posed(crate, {0.1201f, 0.5f}, 0, false)) == State(Posed(crate, {0.1249f, 0.5f}, 0, false)));
    EXPECT_DOUBLE_EQ(State(Posed(crate, {0.125f, 0}, 0, false)).XPositionDouble, 0.12);

    // An item tells whether it already sits in one of its poses; a pose reads as its numbers.
    auto* selector = crate->GetGameObject()->AddComponent<CrateStateSelector>();
    selector->CrateStates = {Pose(15, 0.2, 0.1), Pose(350.5, 0.25, -0.1)};
    EXPECT_TRUE(selector->AlreadyContainsTransform(Posed(crate, {0.2f, 0.1f}, 15.4f, false)));
    EXPECT_FALSE(selector->AlreadyContainsTransform(Posed(crate, {0.2f, 0.1f}, 17, false)));
    EXPECT_EQ(selector->CrateStates[1].ToString(), "(0.25, -0.1) (350.5)");
    EXPECT_EQ(Pose(0, 1, 0).ToString(), "(1, 0) (0)");
}

// Three authored poses for three items: each gets one no other item has; a fourth gets none.
// An item already in one of its poses keeps it.
TEST(CrateStateSelectorTest, EachItemOfACrateTakesAPoseOfItsOwn) {
    Runtime runtime;
    auto* selector = GameObject::Create("apple")->AddComponent<CrateStateSelector>();
    selector->CrateStates = {Pose(0, -0.4, 0.1), Pose(15, 0, 0.1), Pose(340, 0.4, 0.1, true)};
    Transform* crate = GameObject::Create("crate")->GetTransform();
    for (int i = 0; i < 3; ++i) {
        const auto pose = selector->GetRandomState(crate);
        ASSERT_TRUE(pose);
        Posed(crate, pose->PositionFloat(), pose->ZRotationFloat(), pose->Flipped);
    }
    EXPECT_FALSE(selector->GetRandomState(crate));

    const auto kept = selector->GetExistingState(crate->GetChild(1));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(*kept == State(crate->GetChild(1)));
    EXPECT_FALSE(selector->GetExistingState(Posed(nullptr, {2, 2}, 90, false)));
}

} // namespace
