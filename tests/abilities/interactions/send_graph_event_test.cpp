// The relays fire their custom event on their own object with the source and value as
// arguments, when the source passes: any or the filtered one, or the one actor's machine.

#include "abilities/interactions/send_graph_event.h"
#include "abilities/interactions/send_actor_state_event.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/script_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Turns one event argument into short text for the expected lists. A weak reference is tested
// before its name is read, so a null source gives "none"; a type not handled here gives "?".
std::string Describe(const VariableValue& value) {
    if (const auto* object = std::get_if<Weak<Object>>(&value)) return *object ? (*object)->GetName() : "none";
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    // std::to_string writes six decimals, so 1.5f becomes "1.500000" and the first three
    // characters leave "1.5".
    if (const auto* number = std::get_if<float>(&value)) return std::to_string(*number).substr(0, 3);
    return "?";
}

class SendGraphEventTest : public ::testing::Test {
protected:
    // What the graph on the relay's object heard, one entry per event: its arguments.
    template <typename T> T* Relay() {
        GameObject* object = GameObject::Create("Relay");
        auto* relay = object->AddComponent<T>();
        relay->customEvent = "Moo";
        // The listener sits on the relay's own object, so an event fired on another object would
        // leave heard_ unchanged and fail the expectations.
        object->AddComponent<ScriptMachine>()->AddCustomEventListener("Moo", [this](const CustomEventArgs& args) {
            std::string heard = "(";
            // The separator goes before every argument but the first: no arguments give "()", two
            // give "(Dog, 2)".
            for (int i = 0; i < args.Count(); ++i) heard += (i ? ", " : "") + Describe(args[i]);
            heard_.push_back(heard + ")");
        });
        return relay;
    }
    // Every overload once with `source`.
    void SendAll(GraphEventRelay& relay, Object* source) {
        // The order of these four calls fixes the order of the entries the tests expect.
        relay.SendEventFromSource(source);
        relay.SendEventFromSource(source, static_cast<Object*>(value));
        relay.SendEventFromSource(source, 2);
        relay.SendEventFromSource(source, 1.5f);
    }

    // Members are built in declaration order, so the runtime exists before the initializer of
    // value creates its object, and is destroyed after the others.
    Runtime runtime;
    LogCapture log;
    GameObject* value = GameObject::Create("Bell");
    std::vector<std::string> heard_;
};

TEST_F(SendGraphEventTest, WithoutAFilterEverySourcePassesAndWithOneOnlyThatObject) {
    auto* relay = Relay<SendGraphEvent>();
    GameObject* dog = GameObject::Create("Dog");
    GameObject* cat = GameObject::Create("Cat");
    relay->SendEvent();
    SendAll(*relay, nullptr);
    SendAll(*relay, dog);
    // One entry from SendEvent, then four for each source, nine in all; the null source passes
    // too.
    EXPECT_EQ(heard_, (std::vector<std::string>{"()", "(none)", "(none, Bell)", "(none, 2)", "(none, 1.5)", "(Dog)",
                                                "(Dog, Bell)", "(Dog, 2)", "(Dog, 1.5)"}));
    heard_.clear();
    relay->filteredSource = dog;
    SendAll(*relay, cat);
    SendAll(*relay, nullptr);
    relay->SendEventFromSource(dog, 3);
    // With no source to compare, this still gets through while the filter is set.
    relay->SendEvent();
    EXPECT_EQ(heard_, (std::vector<std::string>{"(Dog, 3)", "()"}));
}

TEST_F(SendGraphEventTest, TheActorStateRelayPassesOnlyItsActorsMachine) {
    auto* relay = Relay<SendActorStateEvent>();
    auto* dog = GameObject::Create("Dog")->AddComponent<Actor>();
    auto* cat = GameObject::Create("Cat")->AddComponent<Actor>();
    auto* dogMachine = Assets::Create<ActorStateMachine>("DogMachine");
    dogMachine->SetActor(dog);
    // Same type as the dog's machine but with another actor, so a relay that checked the type
    // alone would fail here.
    auto* catMachine = Assets::Create<ActorStateMachine>("CatMachine");
    catMachine->SetActor(cat);
    relay->actor = dog;
    relay->SendEventFromSource(dogMachine);
    relay->SendEventFromSource(dogMachine, 4);
    // From here on twelve calls must add nothing to the two entries already heard.
    SendAll(*relay, catMachine);
    SendAll(*relay, dog->GetGameObject()); // the dog itself, not its machine
    SendAll(*relay, nullptr);
    EXPECT_EQ(heard_, (std::vector<std::string>{"(DogMachine)", "(DogMachine, 4)"}));
}

} // namespace
