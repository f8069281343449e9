#pragma once

#include "abilities/interactions/send_graph_event.h"

namespace Veltra {

class Actor;

// Relays the state changes of one actor: only a source that is that actor's state machine
// passes; no source, another kind of object or another actor's machine is ignored.
class SendActorStateEvent : public GraphEventRelay {
public:
    Engine::Weak<Actor> actor;

protected:
    bool Passes(const Engine::Object* source) const override;
};

} // namespace Veltra
