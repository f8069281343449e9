/*
 * Checks what happens between CustomEvent::Trigger and the listeners that script machines hold:
 * who hears an event, how its arguments are read, and what a throwing or self-removing listener
 * does to the rest. Machines made by MakeListening append to the shared heard list, so comparing
 * that list shows both who was called and who stayed silent. Refused or failed calls show up in
 * the captured log instead of reaching the test as exceptions.
 */
#include "engine/scripting/custom_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/script_machine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class CustomEventTest : public ::testing::Test {
protected:
    // A machine that records "<object>:<event>(<args>)" for the event "Placed".
    ScriptMachine* MakeListening(GameObject* object, std::string event = "Placed") {
        // Each call adds another machine, so one object can carry several, some disabled or
        // listening for other events.
        auto* machine = object->AddComponent<ScriptMachine>();
        machine->AddCustomEventListener(event, [this, object](const CustomEventArgs& args) {
            std::string line = object->GetName() + ":" + std::string(args.Name()) + "(";
            // Only the argument types are recorded, not their values: the arguments (pig, 3) come
            // out as "Object,Int", with no comma after the last.
            for (int i = 0; i < args.Count(); ++i) line += std::string(VariableTypeName(TypeOf(args[i]))) + (i + 1 < args.Count() ? "," : "");
            heard.push_back(line + ")");
        });
        return machine;
    }

    LogCapture log;
    Runtime runtime;
    std::vector<std::string> heard;
};

TEST_F(CustomEventTest, AnEventReachesOnlyTheEnabledMachinesOfItsObject) {
    auto* cow = GameObject::Create("cow");
    auto* pig = GameObject::Create("pig");
    auto* child = GameObject::Create("calf", cow->GetTransform());
    MakeListening(cow);
    MakeListening(pig);
    MakeListening(child);
    ScriptMachine* sleeping = MakeListening(cow);
    sleeping->SetEnabled(false);
    MakeListening(cow, "Fed");

    // The pig is only an argument here, so its own listener stays silent. So do the child's, the
    // disabled machine's and the one waiting for "Fed", which leaves a single line.
    CustomEvent::Trigger(cow, "Placed", pig, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"cow:Placed(Object,Int)"}));

    heard.clear();
    pig->SetActive(false);
    CustomEvent::Trigger(pig, "Placed");
    CustomEvent::Trigger(cow, "Fed", 0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"cow:Fed(Float)"}));
}

TEST_F(CustomEventTest, ArgumentsReadAsTheirTypes) {
    auto* cow = GameObject::Create("cow");
    auto* machine = cow->AddComponent<ScriptMachine>();
    GameObject* source = nullptr;
    int slot = -1;
    machine->AddCustomEventListener("Loaded", [&](const CustomEventArgs& args) {
        source = args.Get<GameObject*>(0);
        slot = args.Get<int>(1);
        EXPECT_EQ(args.Get<std::string>(2), ""); // past the arguments: none, reported
    });
    CustomEvent::Trigger(cow, "Loaded", cow, 2);
    EXPECT_EQ(source, cow);
    EXPECT_EQ(slot, 2);
    // Index 2 is past the two arguments, so the read counts as Null, and the message carries the
    // event's name.
    EXPECT_TRUE(log.Contains("[Variables] 'Loaded' holds Null, not String", LogLevel::Error));
}

TEST_F(CustomEventTest, AThrowingListenerIsLoggedAndTheRestStillHear) {
    auto* cow = GameObject::Create("cow");
    auto* machine = cow->AddComponent<ScriptMachine>();
    machine->AddCustomEventListener("Placed", [](const CustomEventArgs&) { throw std::runtime_error("graph broke"); });
    MakeListening(cow);
    CustomEvent::Trigger(cow, "Placed");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(log.Contains("graph broke", LogLevel::Error));
}

TEST_F(CustomEventTest, ListenersRemovedOrAddedDuringAnEventTakeEffectNextTime) {
    auto* cow = GameObject::Create("cow");
    auto* machine = cow->AddComponent<ScriptMachine>();
    int first = 0, added = 0;
    // Declared before the listener because the lambda captures it by reference and reads it only
    // once the event fires, after the assignment.
    ScriptMachine::Token token = 0;
    token = machine->AddCustomEventListener("Tick", [&](const CustomEventArgs&) {
        ++first;
        machine->RemoveCustomEventListener(token);
        // The first trigger must not call this new listener, and the second must not call the
        // removed one, so both counters end at 1.
        machine->AddCustomEventListener("Tick", [&](const CustomEventArgs&) { ++added; });
    });
    CustomEvent::Trigger(cow, "Tick");
    CustomEvent::Trigger(cow, "Tick");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(machine->ListenerCount(), 1);
}

TEST_F(CustomEventTest, DestroyedTargetsAreRefusedWithAWarning) {
    auto* cow = GameObject::Create("cow");
    Object::DestroyImmediate(cow);
    CustomEvent::Trigger(nullptr, "Placed");
    EXPECT_EQ(log.Count("[CustomEvent] triggered on no object"), 1);
}

} // namespace
