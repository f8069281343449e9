#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Actor;
class ActorInteraction;

// One test an interaction asks before it may run on an actor; kinds override CanInteract.
class ActorInteractionCondition : public Engine::Component {
public:
    virtual bool CanInteract(ActorInteraction* /*interaction*/, Actor* /*actor*/) { return true; }
};

} // namespace Veltra
