/*
 * Makes one object from a template for each Spawn call, arranges it on the spawn point and then
 * announces it. The trigger decides whether OnCreate or OnStart calls Spawn; with Manual neither
 * does. The spawner's own transform stands in when no spawn point is set.
 */
#include "actors/draggable_2d_object_spawner.h"

#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

namespace Veltra {

void Draggable2DObjectSpawner::OnCreate() {
    if (_spawnTrigger == SpawnTrigger::Awake) Spawn();
}

void Draggable2DObjectSpawner::OnStart() {
    if (_spawnTrigger == SpawnTrigger::Start) Spawn();
}

Draggable2DObject* Draggable2DObjectSpawner::Spawn() {
    Engine::Transform* point = _spawnPoint.Get() ? _spawnPoint.Get() : GetTransform();
    Engine::GameObject* made = Engine::Instantiate(_spawnTemplate.Get(), point->Position(), point->Rotation(), GetTransform());
    auto* object = made ? made->GetComponent<Draggable2DObject>() : nullptr;
    if (!object) {
        Engine::Debug::LogError("[Draggable2DObjectSpawner] " + GetGameObject()->GetName() +
                                " made no Draggable2DObject from its template");
        // An instance without the component is removed, so a failed spawn leaves nothing in the
        // scene.
        if (made) Engine::Object::Destroy(made);
        return nullptr;
    }
    // Arranged before the event, so listeners get the object already in place.
    ArrangeActorAsIfItJustSpawned(object);
    if (auto* spawned = _onSpawned.Get()) spawned->Raise(object, this);
    return object;
}

void Draggable2DObjectSpawner::ArrangeActorAsIfItJustSpawned(Draggable2DObject* object) {
    if (!object) return;
    Engine::Transform* point = _spawnPoint.Get() ? _spawnPoint.Get() : GetTransform();
    if (Base2DActor::Hoistel* draggable = object->Draggable()) {
        draggable->SetParent(point);
        const Engine::Vector3 at = point->Position();
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
        // Switched off only after the one immediate update above, so the drag component holds the
        // point's position first.
        draggable->SetPositionUpdatesEnabled(false);
    }
    object->SetRotationAnimationEnabled(false);
    Engine::Transform* transform = object->GetTransform();
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(Engine::Quaternion::Identity());
    if (!_flipSprites) return;
    // Renderers of other kinds fail the cast and stay as they are.
    for (const auto& renderer : object->Renderers())
        if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(renderer.Get())) sprite->SetFlipX(true);
}

} // namespace Veltra
