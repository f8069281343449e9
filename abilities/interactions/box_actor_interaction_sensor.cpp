/*
 * Detects actors through the colliders overlapping a box that moves and turns with the sensor. The
 * query takes half of `_size`: (2, 4, 6) is passed as (1, 2, 3). Disabling also empties the actor
 * cache.
 */
#include "abilities/interactions/box_actor_interaction_sensor.h"

#include "engine/physics/physics.h"

namespace Veltra {

void BoxActorInteractionSensor::UpdateSensor(std::vector<Engine::Weak<Actor>>& detected) {
    Engine::Physics::OverlapBox(QueryCentre(_offset), _size * 0.5f, _resultsColliders, GetTransform()->Rotation(),
                                _interactionLayers, _queryTriggers);
    AppendActorsOf(_resultsColliders, MaxResults, _actorCache, detected);
}

void BoxActorInteractionSensor::OnDisable() {
    _actorCache.Reset();
    ActorInteractionSensor::OnDisable();
}

} // namespace Veltra
