#pragma once

// Notices which actors are near it and reports arrivals and departures through game events.
// The batched update loop ticks it (batch 0: every second frame with the loop's two batches),
// so many sensors cost a share of the frames. The actor of its object lists it at creation.
//
//     sensor->_onSensorActorAdded = arrivals; // raised with the sensor as source, the actor as value
//
// The base detects nothing; the box and sphere kinds query the 3D colliders.

#include "core/update/i_manual_update.h"
#include "engine/assets/game_event.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <cstddef>
#include <vector>

namespace Engine {
class Collider;
class Routine;
} // namespace Engine
template <typename T> class QFNComponentCache;

namespace Veltra {

class Actor;

class ActorInteractionSensor : public Engine::Component, public Update::IManualUpdate {
public:
    // Raised after a tick in which the detected set changed.
    Engine::Weak<Engine::VoidGameEvent> _onSensorUpdated;
    // Raised per actor that appeared or disappeared.
    Engine::Weak<Engine::ObjectGameEvent> _onSensorActorAdded;
    Engine::Weak<Engine::ObjectGameEvent> _onSensorActorRemoved;

    ActorInteractionSensor();

    Engine::VoidGameEvent* OnSensorUpdated() const { return _onSensorUpdated.Get(); }
    Engine::ObjectGameEvent* OnSensorActorAdded() const { return _onSensorActorAdded.Get(); }
    Engine::ObjectGameEvent* OnSensorActorRemoved() const { return _onSensorActorRemoved.Get(); }
    // The actors of the latest tick, in the order they were found; gone ones read as none.
    const std::vector<Engine::Weak<Actor>>& DetectedActors() const { return _frontList; }

    // One tick: detect, then report the difference from the tick before.
    void ManualUpdate() override;
    // Appends the actors detected now to `detected` (empty when called).
    virtual void UpdateSensor(std::vector<Engine::Weak<Actor>>& detected);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    // The world point `offset` names in the sensor's own space, turned with it.
    Engine::Vector3 QueryCentre(const Engine::Vector3& offset) const;
    // Appends the actor of each of the first `limit` colliders once: the actor of the object of
    // the collider's body when it has one, else of the collider's own object.
    static void AppendActorsOf(const std::vector<Engine::Collider*>& colliders, std::size_t limit,
                               QFNComponentCache<Actor>& cache, std::vector<Engine::Weak<Actor>>& detected);

private:
    // The update loop may be made after the sensor's first enable; it is waited for then.
    static Engine::Routine RegisterWhenReady(Engine::Weak<ActorInteractionSensor> self);
    static bool UpdateLoopReady();
    void Register();

    // Swapped at each tick, never reallocated.
    std::vector<Engine::Weak<Actor>> _frontList;
    std::vector<Engine::Weak<Actor>> _backList;
    bool _hasRunOnEnable = false;
    bool _needsStartRegistration = false;
};

} // namespace Veltra
