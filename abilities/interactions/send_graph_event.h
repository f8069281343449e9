#pragma once

// Turns game events and editor-wired calls into the custom visual-script event `customEvent` on
// its own object; scene content binds game-event listeners to these methods. The source
// overloads pass the source (and the value) as the event's arguments when the kind's filter
// lets the source through; SendEvent passes none and is never filtered.
//
//     relay->customEvent = "DoorOpened";
//     relay->SendEventFromSource(machine, 2); // fires "DoorOpened" with (machine, 2)

#include "engine/core/component.h"

#include <string>

namespace Veltra {

class GraphEventRelay : public Engine::Component {
public:
    // Empty is fired unchanged: no graph listens to it.
    std::string customEvent;

    void SendEvent();
    void SendEventFromSource(Engine::Object* source);
    void SendEventFromSource(Engine::Object* source, Engine::Object* value);
    void SendEventFromSource(Engine::Object* source, int value);
    void SendEventFromSource(Engine::Object* source, float value);

protected:
    virtual bool Passes(const Engine::Object* source) const = 0;
};

// Relays for any source, or only for `filteredSource` when one is set.
class SendGraphEvent : public GraphEventRelay {
public:
    Engine::Weak<Engine::Object> filteredSource;

protected:
    bool Passes(const Engine::Object* source) const override;
};

} // namespace Veltra
