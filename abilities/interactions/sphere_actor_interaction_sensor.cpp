/*
 * Gathers colliders in a sphere each update and hands them to the base class, which appends their
 * actors to the list.
 */
#include "abilities/interactions/sphere_actor_interaction_sensor.h"

#include "engine/physics/physics.h"

namespace Veltra {

void SphereActorInteractionSensor::UpdateSensor(std::vector<Engine::Weak<Actor>>& detected) {
    Engine::Physics::OverlapSphere(QueryCentre(_offset), _radius, _resultsColliders, _interactionLayers, _queryTriggers);
    AppendActorsOf(_resultsColliders, MaxResults, _actorCache, detected);
}

void SphereActorInteractionSensor::OnDisable() {
    // Drops cached lookups so none outlast a disabled period.
    _actorCache.Reset();
    ActorInteractionSensor::OnDisable();
}

} // namespace Veltra
