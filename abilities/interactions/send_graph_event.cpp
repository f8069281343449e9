/*
 * Fires the named custom event on the relay's own object. The source overloads first ask the
 * virtual Passes, so a subclass decides what gets through without touching the sending; a refused
 * source is dropped silently.
 */
#include "abilities/interactions/send_graph_event.h"

#include "engine/scripting/custom_event.h"

namespace Veltra {

void GraphEventRelay::SendEvent() { Engine::CustomEvent::Trigger(GetGameObject(), customEvent); }

void GraphEventRelay::SendEventFromSource(Engine::Object* source) {
    if (Passes(source)) Engine::CustomEvent::Trigger(GetGameObject(), customEvent, source);
}

void GraphEventRelay::SendEventFromSource(Engine::Object* source, Engine::Object* value) {
    if (Passes(source)) Engine::CustomEvent::Trigger(GetGameObject(), customEvent, source, value);
}

void GraphEventRelay::SendEventFromSource(Engine::Object* source, int value) {
    if (Passes(source)) Engine::CustomEvent::Trigger(GetGameObject(), customEvent, source, value);
}

void GraphEventRelay::SendEventFromSource(Engine::Object* source, float value) {
    if (Passes(source)) Engine::CustomEvent::Trigger(GetGameObject(), customEvent, source, value);
}

bool SendGraphEvent::Passes(const Engine::Object* source) const {
    // Without a filter every source passes, even null; with one, only that same object does.
    return !filteredSource || filteredSource.Get() == source;
}

} // namespace Veltra
