#pragma once

#include "core/state_machines/blackboard.h"

namespace Veltra {

class Actor;
class ActorInteraction;

// The player controller machine's blackboard: carries one interaction and its target from a
// touch state to the modal or auto-interact state. Setting either raises the changed event.
class PlayerControllerBlackboard : public Engine::AssetType<PlayerControllerBlackboard, StateMachines::Blackboard> {
public:
    ActorInteraction* NextInteraction() const { return _nextInteraction.Get(); }
    void SetNextInteraction(ActorInteraction* interaction);
    Actor* NextInteractionTarget() const { return _nextInteractionTarget.Get(); }
    void SetNextInteractionTarget(Actor* target);

private:
    void Changed();

    Engine::Weak<ActorInteraction> _nextInteraction;
    Engine::Weak<Actor> _nextInteractionTarget;
};

} // namespace Veltra
