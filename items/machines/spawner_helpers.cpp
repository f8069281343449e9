/*
 * Picks spawn points, finds the actor behind a drop and registers new objects with the current
 * area; the functions keep no state between calls.
 */
#include "items/machines/spawner_helpers.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/id/unique_id.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"

namespace Veltra::internal {

using Studio::Brackwell::Hoistel::Components::Hoistel;

Engine::Transform* PickSpawnPoint(const std::vector<Engine::Weak<Engine::Transform>>& spawnPoints) {
    if (spawnPoints.empty()) return nullptr;
    // The size is passed as an exclusive upper bound: 3 points must give 0 to 2.
    const int index = Engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
    return spawnPoints[static_cast<std::size_t>(index)].Get();
}

Actor* PlacedOnto(Engine::Object* source, Engine::Object* target, const Engine::Component* spawner) {
    auto* placed = dynamic_cast<Hoistel*>(source);
    auto* onto = dynamic_cast<Hoistel*>(target);
    // Game objects are compared, not components, because the target is a Hoistel while the spawner
    // is another component on the same object.
    if (!placed || !onto || !spawner || onto->GetGameObject() != spawner->GetGameObject()) return nullptr;
    return placed->GetGameObject()->GetComponent<Actor>();
}

Base2DActor* JoinCurrentArea(Engine::GameObject* made) {
    if (!made) return nullptr;
    ID::UniqueID* uniqueId = made->GetComponent<ID::UniqueID>();
    if (!uniqueId) uniqueId = made->AddComponent<ID::UniqueID>();
    // An id that came with the object is replaced too. This has to precede the area lookup below,
    // which searches by the actor's id.
    uniqueId->Randomize();
    auto* actor = made->GetComponent<Base2DActor>();
    Area* area = actor ? actor->CurrentArea() : nullptr;
    if (area && area->FindActor(actor->ID(), true) != actor) area->AddActor(actor);
    return actor;
}

} // namespace Veltra::internal
