/*
 * These tests pin down when an actor's own grab and touch handlers run among the other listeners
 * of its drag component. Each handler and listener writes a line into one shared list, and a test
 * raises the event by hand, takes the list and compares the order. No pointer or physics is
 * involved, so the order depends only on when WireDragEvents was called relative to each Add.
 */
#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Components::Hoistel;
namespace HoistelEvents = Studio::Brackwell::Hoistel::Data::Events;
using Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData;

// An actor that notes its grabs and touches in the test's list.
class NotingActor : public Base2DActor {
public:
    // Points into the fixture's list and is used without a null check, so it has to be set before
    // the first event is raised.
    std::vector<std::string>* noted = nullptr;
    std::function<void()> onGrab;

    void OnGrabbed(const IGrabbedEventData&) override {
        // The note is written before the hook runs, so whatever the hook does comes after the
        // actor's own line.
        noted->push_back("actor grab");
        if (onGrab) onGrab();
    }
    void OnTouched() override { noted->push_back("actor touch"); }
};

// The handlers an actor wires on its own drag component run where the entry of that wiring
// would have run: after listeners added earlier, before later ones, with what they add waiting
// for the next raise; an event's Clear takes them too.
class ActorLedEventsTest : public ::testing::Test {
protected:
    // The returned lambda accepts arguments of any kind and number, so it fits any event, whatever
    // data that event passes.
    auto Note(std::string what) {
        return [this, what](const auto&...) { noted.push_back(what); };
    }
    NotingActor* Actor(const char* name, bool listenerFirst) {
        BuildScope build;
        GameObject* object = GameObject::Create(name);
        object->AddComponent<ID::UniqueID>()->SetID(name);
        Hoistel* hoistel = object->AddComponent<Hoistel>();
        if (listenerFirst) hoistel->e_Grabbed().Add(Note("earlier grab"));
        auto* actor = object->AddComponent<NotingActor>();
        actor->noted = &noted;
        actor->_template = kind;
        // The place of this call between the two Add calls is what the tests are about: it fixes
        // the actor's turn after "earlier grab" and before "later grab".
        actor->WireDragEvents(hoistel);
        hoistel->e_Grabbed().Add(Note("later grab"));
        return actor;
    }
    static void Grab(Hoistel* hoistel) { hoistel->e_Grabbed().Invoke(HoistelEvents::GrabbedEventData({}, hoistel)); }
    // Hands over the notes and leaves the list empty, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(noted, {}); }

    Runtime runtime;
    LogCapture log;
    ActorTemplate* kind = Assets::Create<ActorTemplate>("Thing");
    std::vector<std::string> noted;
};

TEST_F(ActorLedEventsTest, TheOwnWiringRunsInTheOrderItsEntryWouldHave) {
    for (bool listenerFirst : {false, true}) {
        SCOPED_TRACE(listenerFirst);
        NotingActor* actor = Actor(listenerFirst ? "b" : "a", listenerFirst);
        Hoistel* hoistel = actor->Draggable();
        Grab(hoistel);
        if (listenerFirst)
            EXPECT_EQ(Take(), (std::vector<std::string>{"earlier grab", "actor grab", "later grab"}));
        else
            EXPECT_EQ(Take(), (std::vector<std::string>{"actor grab", "later grab"}));
        // The actor's handler is counted along with the added listeners: two or three in all,
        // depending on the earlier one.
        EXPECT_EQ(hoistel->e_Grabbed().Count(), listenerFirst ? 3u : 2u);
        hoistel->onTouchedEvent.Invoke();
        EXPECT_EQ(Take(), std::vector<std::string>{"actor touch"});
    }
}

TEST_F(ActorLedEventsTest, WhatTheHandlerAddsWaitsAndClearTakesTheHandler) {
    NotingActor* actor = Actor("a", false);
    Hoistel* hoistel = actor->Draggable();
    actor->onGrab = [this, hoistel, actor] {
        hoistel->e_Grabbed().Add(Note("added by the actor"));
        actor->onGrab = nullptr;
    };
    Grab(hoistel);
    EXPECT_EQ(Take(), (std::vector<std::string>{"actor grab", "later grab"}));
    // The listener added during the first raise appears only now, and last, because it was added
    // after "later grab".
    Grab(hoistel);
    EXPECT_EQ(Take(), (std::vector<std::string>{"actor grab", "later grab", "added by the actor"}));

    hoistel->e_Grabbed().Clear();
    EXPECT_TRUE(hoistel->e_Grabbed().Empty());
    Grab(hoistel);
    EXPECT_TRUE(Take().empty());
    // Wired again, the actor leads again.
    actor->WireDragEvents(hoistel);
    Grab(hoistel);
    EXPECT_EQ(Take(), std::vector<std::string>{"actor grab"});
}

} // namespace
