/*
 * Fires the start event, hands the work to a graph event, waits frame by frame for the finished
 * flag, then fires the end event. The weak `self` is tested after each wait, since the component
 * may be gone.
 */
#include "abilities/interactions/graph_interaction.h"

#include "actors/actor.h"
#include "engine/scripting/custom_event.h"

namespace Veltra {

Engine::Routine GraphInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return GraphRoutine(this, actor); }

Engine::Routine GraphInteraction::GraphRoutine(Engine::Weak<GraphInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    if (!self->_graphInteractionEventName.empty()) {
        // Must come before the trigger: cleared afterwards, it would wipe out a finish made while
        // the event is handled.
        self->_isFinished = false;
        Engine::CustomEvent::Trigger(self->GetGameObject(), self->_graphInteractionEventName, actor.Get(),
                                     static_cast<ActorInteraction*>(self.Get()));
        // A graph that finishes while it handles the event ends the interaction this frame.
        while (self && !self->_isFinished) co_await Engine::NextFrame();
        if (!self) co_return;
    }
    self->EndInteraction(actor.Get());
}

} // namespace Veltra
