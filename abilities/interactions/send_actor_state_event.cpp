/*
 * Lets the inherited relay fire only for the watched actor's state machine.
 */
#include "abilities/interactions/send_actor_state_event.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"

namespace Veltra {

bool SendActorStateEvent::Passes(const Engine::Object* source) const {
    const auto* machine = dynamic_cast<const ActorStateMachine*>(source);
    // An unset `actor` matches nothing, not even a machine without one.
    return machine && actor && machine->Actor() == actor.Get();
}

} // namespace Veltra
