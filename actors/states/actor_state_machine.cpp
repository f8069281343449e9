/*
 * Keeps the owning actor as a weak handle, without extending its life.
 */
#include "actors/states/actor_state_machine.h"

#include "actors/actor.h"

namespace Veltra {

void ActorStateMachine::SetActor(Veltra::Actor* actor) { _actor = actor; }

} // namespace Veltra
