/*
 * Checks that raising a tag on an event asset runs the response of a listener component wired to
 * that asset.
 */
#include "core/tags/tag_events.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Veltra::Tags;

TEST(TagEventsTest, ARaisedTagReachesTheListenersResponse) {
    Engine::Runtime runtime;
    auto* raised = Engine::Assets::Create<TagGameEvent>("Harvested");
    TagGameEventListener* listener = nullptr;
    {
        Engine::BuildScope scope;
        listener = Engine::GameObject::Create("silo")->AddComponent<TagGameEventListener>();
        listener->gameEvent = raised;
    }
    Tag* heard = nullptr;
    // The response has to be attached before Raise runs; heard starts null, so the pointer
    // comparison fails if the callback is skipped.
    listener->response.Add([&](Tag* const& tag) { heard = tag; });
    Tag* wheat = Tag::CreateTag("Crop.Wheat");
    raised->Raise(wheat);
    EXPECT_EQ(heard, wheat);
}

} // namespace
