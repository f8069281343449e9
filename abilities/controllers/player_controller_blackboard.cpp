/*
 * Stores the next interaction and its target, announcing each change after the value is stored.
 * Setting both raises two events, and at the first the other value is still the old one.
 */
#include "abilities/controllers/player_controller_blackboard.h"

#include "abilities/interactions/actor_interaction.h"
#include "actors/actor.h"

namespace Veltra {

void PlayerControllerBlackboard::SetNextInteraction(ActorInteraction* interaction) {
    _nextInteraction = interaction;
    Changed();
}

void PlayerControllerBlackboard::SetNextInteractionTarget(Actor* target) {
    _nextInteractionTarget = target;
    Changed();
}

void PlayerControllerBlackboard::Changed() {
    if (Engine::ObjectGameEvent* changed = OnBlackboardChanged()) changed->Raise(this);
}

} // namespace Veltra
