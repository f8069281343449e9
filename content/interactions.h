#pragma once

// The farm's touch interactions: a graph interaction that a tap runs, its graph stood in for by
// listeners on a script machine on the same object.

#include "engine/scripting/script_machine.h"

#include <functional>

namespace Engine {
class GameObject;
}

namespace Veltra {
class Actor;
class GraphInteraction;
} // namespace Veltra

namespace Farmyard::Content {

// What the stand-in graph does with its event: `interaction` finishes when it is told to.
using TapGraph = std::function<void(Engine::ScriptMachine& graph, Veltra::Actor* actor,
                                    Veltra::GraphInteraction& interaction)>;

// A graph interaction on `object` that a tap on its actor runs, handing its event `eventName`
// to `graph`; a modal one runs with dragging off until it finishes.
Veltra::GraphInteraction* AddTapGraph(Engine::GameObject& object, const char* eventName, bool modal, TapGraph graph);

// A stand-in graph that finishes its interaction after `seconds` of game time.
TapGraph FinishAfter(float seconds);

} // namespace Farmyard::Content
