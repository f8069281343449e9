#pragma once

// A fixed object that hands out copies of one actor, one each time its interaction runs on it
// (FixedSpawnerInteraction), until its count is used up; a reset fills it again. The count
// lives for the scene only; the copies are ordinary actors of the area.

#include "actors/static_2d_object.h"
#include "engine/assets/game_event.h"

#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class FixedSpawner : public Static2DObject {
public:
    // Set in the editor.
    // A root that carries a Base2DActor.
    Engine::Weak<Engine::ObjectTemplate> _spawnedActor;
    std::vector<Engine::Weak<Engine::Transform>> _spawnPoints;
    int _maxSpawnCount = 10;
    int _startingSpawnCount = 10;
    // Custom visual-script event fired on the spawner with each new actor; empty: none.
    std::string _graphSpawnedEventName;
    // Raised with the new actor, the spawner as its source.
    Engine::Weak<Engine::ObjectGameEvent> _onActorSpawned;

    Engine::ObjectGameEvent* OnActorSpawned() const { return _onActorSpawned.Get(); }
    int CurrentSpawnCount() const { return _currentSpawnCount; }

    // A copy at a random spawn point (the spawner itself without one), while copies are left.
    virtual void Spawn();
    // Back to the starting count, at most the maximum.
    void ResetSpawnCount();
    // At most the maximum; a count of 0 or less hands out nothing.
    void ResetSpawnCount(int count);

protected:
    void OnCreate() override;
    // min(starting, maximum).
    int FullCount() const;

    int _currentSpawnCount = 0;
};

} // namespace Veltra
