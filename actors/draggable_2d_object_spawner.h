#pragma once

#include "engine/assets/game_event.h"
#include "engine/core/component.h"

namespace Engine {
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Veltra {

class AreaCollection;
class Draggable2DObject;

// Makes an object from a template at a spawn point, held there as if it had just grown.
class Draggable2DObjectSpawner : public Engine::Component {
public:
    enum class SpawnTrigger : int { Awake = 0, Start = 1, Manual = 2 };

    Engine::Weak<Engine::ObjectTemplate> _spawnTemplate;
    Engine::Weak<Engine::Transform> _spawnPoint;
    SpawnTrigger _spawnTrigger = SpawnTrigger::Start;
    bool _flipSprites = false;
    // Raised with the new object, the spawner as source.
    Engine::Weak<Engine::ObjectGameEvent> _onSpawned;
    Engine::Weak<AreaCollection> _areas;

    // None, after the logged error, when the template gives no object.
    Draggable2DObject* Spawn();
    // Puts `object` on the spawn point, still, turned as the point is.
    void ArrangeActorAsIfItJustSpawned(Draggable2DObject* object);

protected:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace Veltra
