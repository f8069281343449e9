#pragma once

#include "abilities/interactions/actor_interaction_sensor.h"
#include "actors/actor.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

#include <cstddef>
#include <vector>

namespace Veltra {

// Detects the actors whose 3D colliders overlap a sphere around the sensor.
class SphereActorInteractionSensor : public ActorInteractionSensor {
public:
    // Colliders seen per tick at most; those beyond are not considered.
    static constexpr std::size_t MaxResults = 100;

    // World units.
    float _radius = 1;
    // In the sensor's own space, turned with it.
    Engine::Vector3 _offset{0, 0, 0};
    // No layer by default: a sensor detects nothing until content names its layers.
    int _interactionLayers = Engine::LayerMask::Nothing;
    Engine::QueryTriggerInteraction _queryTriggers = Engine::QueryTriggerInteraction::UseGlobal;

    SphereActorInteractionSensor() { _resultsColliders.reserve(MaxResults); }

    float Radius() const { return _radius; }
    Engine::Vector3 Offset() const { return _offset; }
    int InteractionLayers() const { return _interactionLayers; }
    Engine::QueryTriggerInteraction QueryTriggers() const { return _queryTriggers; }

    void UpdateSensor(std::vector<Engine::Weak<Actor>>& detected) override;

protected:
    void OnDisable() override;

private:
    std::vector<Engine::Collider*> _resultsColliders;
    QFNComponentCache<Actor> _actorCache;
};

} // namespace Veltra
