/*
 * Covers two relays that turn events into callbacks: named triggers sent from a broadcaster to
 * listeners, and a collection that becomes filled or empty. Triggers arrive during the
 * BroadcastTrigger call itself, whereas the collection test runs a frame after each change before
 * it counts. The callbacks write into locals of the test, which must outlive the last broadcast or
 * step.
 */
#include "core/events/event_on_collection.h"
#include "core/events/trigger_broadcaster.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "flow/areas/play_area.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class Hen : public Component {};
class HenCollection : public AssetType<HenCollection, LiveCollection<Hen>> {};

class EventRelaysTest : public ::testing::Test {
protected:
    Runtime runtime;
};

TEST_F(EventRelaysTest, TriggersReachEnabledListenersOfMatchingEntriesInOrder) {
    auto* quiet = GameObject::Create("quiet")->AddComponent<Utils::TriggerBroadcaster>();
    quiet->SetDisable(true);
    auto* loud = GameObject::Create("loud")->AddComponent<Utils::TriggerBroadcaster>();
    auto* listener = GameObject::Create("listener")->AddComponent<Utils::TriggerListener>();
    std::vector<std::string> fired;
    for (const char* name : {"open", "close", "open"}) {
        Utils::TriggerEvent entry;
        entry.trigger = name;
        // The number is the entry's index: open0, close1, open2. It tells the two entries of the
        // same name apart and shows their order.
        std::string label = std::string(name) + std::to_string(listener->triggers.size());
        entry.onTriggerReceived.Add([&fired, label] { fired.push_back(label); });
        listener->triggers.push_back(std::move(entry));
    }
    quiet->BroadcastTrigger("open");
    loud->BroadcastTrigger("Open");
    // The first broadcaster is disabled, and the second sent a name that differs in case; neither
    // reaches an entry.
    EXPECT_TRUE(fired.empty());
    loud->BroadcastTrigger("open");
    EXPECT_EQ(fired, (std::vector<std::string>{"open0", "open2"}));

    listener->SetEnabled(false);
    // Lost rather than kept for later: only the broadcast after enabling adds to the list.
    loud->BroadcastTrigger("close");
    listener->SetEnabled(true);
    loud->BroadcastTrigger("close");
    EXPECT_EQ(fired.back(), "close1");
    EXPECT_EQ(fired.size(), 3u); // subscribed once again, not twice
}

TEST_F(EventRelaysTest, EventOnCollectionFiresOnFillingAndEmptying) {
    auto* hens = Assets::Create<HenCollection>("Hens");
    auto* watcher = GameObject::Create("watcher")->AddComponent<Veltra::EventOnCollection>();
    watcher->collection = hens;
    int filled = 0, emptied = 0;
    watcher->nonEmptyResponse.Add([&] { ++filled; });
    watcher->emptyResponse.Add([&] { ++emptied; });
    // The collection is still empty in this first frame, which must not count as emptying.
    runtime.Step();
    std::vector<Hen*> members;
    // From 0 to 2 fills it, from 2 to 3 changes nothing that matters, and from 3 to 0 empties it:
    // one call of each response.
    for (int count : {2, 3, 0}) {
        while (static_cast<int>(members.size()) < count) {
            members.push_back(GameObject::Create("hen")->AddComponent<Hen>());
            hens->Add(members.back());
        }
        while (static_cast<int>(members.size()) > count) {
            hens->Remove(members.back());
            members.pop_back();
        }
        runtime.Step();
    }
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(emptied, 1);
}

} // namespace
