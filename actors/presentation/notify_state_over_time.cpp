/*
 * Adds up frame time and, each time it passes the interval, advances the actor's current state if
 * that is a timed drain.
 */
#include "actors/presentation/notify_state_over_time.h"

#include "abilities/states/container_states.h"
#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "engine/core/time.h"

namespace Veltra {

void NotifyStateOverTime::OnUpdate() {
    _notifyTime += Engine::Time::DeltaTime();
    if (_notifyTime <= NotifyTime) return;
    // The time beyond the interval in this frame is dropped.
    _notifyTime = 0;
    // A missing actor, machine or state ends as null, which the cast below turns into no match.
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    if (auto* draining = dynamic_cast<TimedDrainContainerState*>(machine ? machine->CurrentState() : nullptr))
        draining->JumpProgressState();
}

} // namespace Veltra
