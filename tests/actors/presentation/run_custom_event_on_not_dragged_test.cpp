// The graph event fires on every frame in which the drag component is not grabbed.

#include "actors/presentation/run_custom_event_on_not_dragged.h"

#include "abilities/interactions/send_graph_event.h"
#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/script_machine.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(RunCustomEventOnNotDraggedTest, ItFiresEveryFrameWhileTheThingLiesStillAndNotWhileGrabbed) {
    Runtime runtime;
    LogCapture log;
    GameObject* object = GameObject::Create("Puppy");
    auto* draggable = object->AddComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
    auto* relay = object->AddComponent<SendGraphEvent>();
    relay->customEvent = "Wag";
    int wags = 0;
    // The listener sits on the same object as the relay and listens for the name the relay sends,
    // so each firing adds one to the counter.
    object->AddComponent<ScriptMachine>()->AddCustomEventListener("Wag", [&](const CustomEventArgs&) { ++wags; });
    auto* wagging = object->AddComponent<RunCustomEventOnNotDragged>();
    wagging->Draggable = draggable;
    wagging->EventToProc = relay;

    runtime.StepFrames(5);
    EXPECT_EQ(wags, 5);
    // The grabbed flag is set directly, without a pointer or a drag.
    draggable->SetGrabbed(true);
    runtime.StepFrames(5);
    EXPECT_EQ(wags, 5);
    draggable->SetGrabbed(false);
    runtime.StepFrames(2);
    // Five frames before the grab and two after it make 7: the five frames spent grabbed are not
    // made up for afterwards.
    EXPECT_EQ(wags, 7);
}

} // namespace
