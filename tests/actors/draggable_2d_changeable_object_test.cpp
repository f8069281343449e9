/*
 * Checks a draggable whose inventory id and picture are looked up by its current state: with no
 * state machine, in two listed states, and in one the list lacks.
 */
#include "actors/draggable_2d_changeable_object.h"

#include "actors/actor_template.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "engine/render/sprite.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Actor2DWorld;

class ChangeableObjectTest : public Actor2DWorld {};

TEST_F(ChangeableObjectTest, ItsInventoryIdentityFollowsItsStateAndTheFirstEntryDecides) {
    auto* carrot = Actor<Draggable2DChangeableObject>("carrot", {0, -3, 0});
    Sprite* clean = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
    Sprite* muddy = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
    // The two "washed" entries differ in both id and picture, so a lookup that took the last match
    // would fail both checks below.
    carrot->InventoryIdsForStates = {{"washed", "carrot", clean}, {"dirty", "dirty_carrot", muddy},
                                     {"washed", "second_entry", muddy}};
    // Without a machine it counts as nothing.
    EXPECT_EQ(carrot->InventoryID(), std::string());
    EXPECT_EQ(carrot->InventoryItemSprite(), nullptr);

    auto* machine = Assets::Create<ActorStateMachine>("CarrotMachine");
    std::vector<StateMachines::State*> states;
    // "sliced" is a real state of the machine but has no entry in the list above.
    for (const char* id : {"washed", "dirty", "sliced"}) {
        auto* state = Assets::Create<ActorState>(id);
        state->SetID(id);
        states.push_back(state);
    }
    machine->SetDefaultStates(states);
    // The machine goes onto the template first, because InitializeStateMachine is what gives the
    // actor its states from there.
    carrot->_template->stateMachine = machine;
    carrot->InitializeStateMachine();

    struct Case {
        const char* state;
        const char* inventoryId;
        Sprite* picture;
    };
    // In "sliced" the machine runs, yet the answers are the same as without one: an empty id and
    // no picture.
    for (Case c : {Case{"washed", "carrot", clean}, Case{"dirty", "dirty_carrot", muddy}, Case{"sliced", "", nullptr}}) {
        carrot->ChangeState(c.state);
        EXPECT_EQ(carrot->InventoryID(), std::string(c.inventoryId)) << c.state;
        EXPECT_EQ(carrot->InventoryItemSprite(), c.picture) << c.state;
    }
}

} // namespace
