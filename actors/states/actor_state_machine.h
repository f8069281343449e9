#pragma once

#include "core/state_machines/state_machine.h"

namespace Veltra {

class Actor;

// The state machine of an actor: knows, weakly, the actor that owns it.
class ActorStateMachine : public Engine::AssetType<ActorStateMachine, StateMachines::StateMachine> {
public:
    // None when no actor was given or it is gone.
    Veltra::Actor* Actor() const { return _actor.Get(); }
    // Set by the actor on its live machine.
    void SetActor(Veltra::Actor* actor);

private:
    Engine::Weak<Veltra::Actor> _actor;
};

} // namespace Veltra
