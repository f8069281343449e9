/*
 * Lets plain functions do the work of a script graph when an actor is tapped. AddTapGraph puts an
 * interaction and a script machine on one object and joins them by an event name; the listener
 * unpacks the event and calls the function. That function has to see to it that the interaction
 * finishes, at once or through FinishAfter.
 */
#include "content/interactions.h"

#include "content/actor_building.h"
#include "content/player_controller.h"

#include "abilities/interactions/graph_interaction.h"
#include "actors/actor.h"
#include "core/tags/tag_container.h"
#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/scripting/custom_event.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// Each of the two tag sets is made on first use and then shared by name.
Tags::TagContainer* TapTags(bool modal) {
    const char* name = modal ? "ModalTapInteractionTags" : "TapInteractionTags";
    if (auto* known = Assets::Find<Tags::TagContainer>(name)) return known;
    if (modal) return TagsOf(name, {kPressedInteractionTag, kModalInteractionTag});
    return TagsOf(name, {kPressedInteractionTag});
}

Routine FinishLater(Weak<GraphInteraction> interaction, float seconds) {
    co_await WaitSeconds(seconds);
    // The interaction may have gone during the wait, so it is checked only now.
    if (interaction) interaction->FinishGraphInteraction();
}

} // namespace

GraphInteraction* AddTapGraph(GameObject& object, const char* eventName, bool modal, TapGraph graph) {
    auto* interaction = object.AddComponent<GraphInteraction>();
    interaction->_tags = TapTags(modal);
    interaction->_graphInteractionEventName = eventName;
    auto* machine = object.AddComponent<ScriptMachine>();
    Weak<ScriptMachine> self = machine;
    machine->AddCustomEventListener(eventName, [self, graph = std::move(graph)](const CustomEventArgs& args) {
        // Argument 0 is the actor and 1 the interaction, passed as its base type. The cast gives
        // null for another kind of interaction, and the graph is then not called.
        auto* running = dynamic_cast<GraphInteraction*>(args.Get<ActorInteraction*>(1));
        if (self && running) graph(*self, args.Get<Actor*>(0), *running);
    });
    return interaction;
}

TapGraph FinishAfter(float seconds) {
    return [seconds](ScriptMachine& graph, Actor*, GraphInteraction& interaction) {
        StartRoutine(&graph, FinishLater(&interaction, seconds));
    };
}

} // namespace Farmyard::Content
