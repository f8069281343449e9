/*
 * Counts down a stock of copies: creation fills it, Spawn takes one and announces it, a reset
 * refills it. Announcing comes last, so a listener that reads or resets the count finds it already
 * lowered.
 */
#include "items/machines/fixed_spawner.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scripting/custom_event.h"
#include "items/machines/spawner_helpers.h"

#include <algorithm>

namespace Veltra {

void FixedSpawner::OnCreate() {
    Static2DObject::OnCreate();
    _currentSpawnCount = FullCount();
}

void FixedSpawner::Spawn() {
    if (_currentSpawnCount <= 0) return;
    const Engine::Transform* point = internal::PickSpawnPoint(_spawnPoints);
    if (!point) point = GetTransform();
    // Shares the spawner's parent, so the copy is a sibling and does not move with the spawner.
    Engine::GameObject* made = Engine::Instantiate(_spawnedActor.Get(), point->Position(), Engine::Quaternion::Identity(),
                                                   GetTransform()->Parent());
    // A failed instantiation costs nothing from the count.
    if (!made) return;
    Base2DActor* actor = internal::JoinCurrentArea(made);
    --_currentSpawnCount;
    if (!_graphSpawnedEventName.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), _graphSpawnedEventName, static_cast<Engine::Object*>(actor));
    if (Engine::ObjectGameEvent* spawned = _onActorSpawned.Get()) spawned->Raise(actor, this);
}

void FixedSpawner::ResetSpawnCount() { _currentSpawnCount = FullCount(); }

// With a maximum of 10, 15 becomes 10 while -1 stays -1.
void FixedSpawner::ResetSpawnCount(int count) { _currentSpawnCount = std::min(count, _maxSpawnCount); }

int FixedSpawner::FullCount() const { return std::min(_startingSpawnCount, _maxSpawnCount); }

} // namespace Veltra
