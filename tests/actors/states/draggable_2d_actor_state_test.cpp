/*
 * Checks how a draggable state turns grab, release and place events into state changes. The
 * fixture authors three states, gives them to a template and builds one jar with a drag component;
 * the tests raise that component's events by hand and read the ID of the current state. The first
 * step must run before any event, as it brings the jar into its default state. Later tests rely on
 * the jar's machine holding clones whose reactions part from the authored ones on the first edit.
 */
#include "actors/states/draggable_2d_actor_state.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Components::Hoistel;
namespace HoistelEvents = Studio::Brackwell::Hoistel::Data::Events;

// A jar that sleeps on the ground, wakes when released and goes to its shelf state when
// placed while its tags say it is lidded.
class Draggable2DActorStateTest : public ::testing::Test {
protected:
    // Sets up the path the tests walk: a release leads from asleep to awake, a grab from awake
    // back to asleep, and placing from awake to shelved if the tag query matches. The shelved
    // state has no reactions, so nothing leads out of it.
    Draggable2DActorStateTest() {
        auto* asleep = State("asleep");
        asleep->EditReactions()._changeStateOnRelease = true;
        asleep->EditReactions()._releasedStateID = std::string("awake");
        auto* awake = State("awake");
        Draggable2DActorState::Reactions& awakeReactions = awake->EditReactions();
        awakeReactions._changeStateOnPlace = true;
        awakeReactions._placedStateID = std::string("shelved");
        awakeReactions._changeStateOnGrab = true;
        awakeReactions._grabStateID = std::string("asleep");
        auto* query = Assets::Create<Tags::TagQuery>("Lidded");
        query->queryTags = Assets::Create<Tags::TagContainer>("LiddedTags", std::vector<Tags::Tag*>{lidded});
        awakeReactions._placedTagQuery = query;
        auto* shelved = State("shelved");
        auto* machine = Assets::Create<ActorStateMachine>("JarMachine");
        machine->SetDefaultStates({asleep, awake, shelved});
        kind = Assets::Create<ActorTemplate>("Jar");
        kind->stateMachine = machine;
        kind->defaultState = asleep;

        // Opened after the template is complete and held to the end of the constructor, so the jar
        // comes on with its ID, drag component and template all set.
        BuildScope build;
        GameObject* object = GameObject::Create("jar");
        object->AddComponent<ID::UniqueID>()->SetID("jar");
        hoistel = object->AddComponent<Hoistel>();
        jar = object->AddComponent<Base2DActor>();
        jar->_template = kind;
    }

    // The same text serves as asset name and state ID, which is why a test can find the authored
    // state by its ID later.
    static Draggable2DActorState* State(const char* id) {
        auto* state = Assets::Create<Draggable2DActorState>(id);
        state->SetID(id);
        return state;
    }

    std::string Current() const { return jar->StateMachine()->CurrentState()->ID(); }
    // Raises the event on the drag component without moving anything, so a test can send any event
    // in any order.
    void Grab() { hoistel->e_Grabbed().Invoke(HoistelEvents::GrabbedEventData({}, hoistel)); }
    void Release() { hoistel->e_Released().Invoke(HoistelEvents::ReleasedEventData({}, hoistel)); }
    void Place() { hoistel->e_Placed().Invoke(HoistelEvents::PlacedEventData({}, hoistel, nullptr, false, false)); }

    Runtime runtime;
    LogCapture log;
    // Initialised before the constructor body runs, which needs the tag for its query.
    Tags::Tag* lidded = Tags::Tag::CreateTag("Jar.Lidded");
    ActorTemplate* kind = nullptr;
    Hoistel* hoistel = nullptr;
    Base2DActor* jar = nullptr;
};

TEST_F(Draggable2DActorStateTest, OnlyTheCurrentStateReactsAndOnlyToWhatItIsSetFor) {
    runtime.Step();
    ASSERT_EQ(Current(), "asleep");
    // Neither event has a reaction in the sleeping state, although the awake state is set for
    // both. A change here would mean that a state reacts while it is not the current one.
    Grab();
    Place();
    EXPECT_EQ(Current(), "asleep"); // set for releases only
    Release();
    EXPECT_EQ(Current(), "awake");
    // The sleeping state left with its reaction: a second release finds nothing armed.
    Release();
    EXPECT_EQ(Current(), "awake");
    Grab();
    EXPECT_EQ(Current(), "asleep");
}

TEST_F(Draggable2DActorStateTest, PlacingMovesOnOnlyWhileTheActorsOwnTagsMatch) {
    runtime.Step();
    // Only the awake state reacts to being placed, so the jar has to be woken first.
    Release();
    Place();
    EXPECT_EQ(Current(), "awake");
    // The tag goes on the actor itself, and the same event that did nothing a moment ago now moves
    // it on.
    jar->GetTagContainer()->AddTag(lidded);
    Place();
    EXPECT_EQ(Current(), "shelved");
}

// An actor's machine holds clones of the authored states, sharing their reactions until one
// side edits them.
TEST_F(Draggable2DActorStateTest, AnEditOfTheAuthoredStateOrOfAClonesStaysWithIt) {
    runtime.Step();
    auto* authored = Assets::Find<Draggable2DActorState>("awake");
    // The clones were made in the step above, so this edit comes too late for them: the grab below
    // still leads to asleep and not to shelved.
    authored->EditReactions()._grabStateID = std::string("shelved");
    Release();
    Grab();
    EXPECT_EQ(Current(), "asleep"); // the clone kept what it was made with

    // The grab put the jar back to sleep, so it is woken again to make the awake clone the current
    // state.
    Release();
    auto* live = dynamic_cast<Draggable2DActorState*>(jar->StateMachine()->CurrentState());
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live, authored);
    live->EditReactions()._changeStateOnGrab = false;
    Grab();
    EXPECT_EQ(Current(), "awake");
    // The other direction: switching the reaction off in the clone must leave the authored state's
    // flag on.
    EXPECT_TRUE(authored->GetReactions()._changeStateOnGrab);
}

} // namespace
