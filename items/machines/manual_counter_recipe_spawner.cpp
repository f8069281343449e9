/*
 * Holds item ids and, once they satisfy the recipe, trades them for one asynchronously made
 * object. Spawn answers at once with nothing when refused, or with a promise that SpawnRoutine
 * settles over later frames. The object appears at the spawner and is then told to drop to the
 * chosen point.
 */
#include "items/machines/manual_counter_recipe_spawner.h"

#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "items/machines/spawner_helpers.h"
#include "items/recipes/counter_recipe.h"

namespace Veltra {

void ManualCounterRecipeSpawner::SetItems(const std::vector<std::string>& ids) {
    _itemIDs = ids;
    _hasItems = true;
}

void ManualCounterRecipeSpawner::ClearItems() {
    _itemIDs.clear();
    _hasItems = false;
}

std::optional<Engine::Promise<Actor*>> ManualCounterRecipeSpawner::Spawn() {
    const CounterRecipe* recipe = _recipe.Get();
    if (!recipe || !recipe->VerifyIngredients(_itemIDs)) return std::nullopt;
    // Spent before the routine starts, so a second call cannot use the same ids; a refusal above
    // leaves them in place.
    ClearItems();
    Engine::Promise<Actor*> promise;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, SpawnRoutine(this, promise));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

void ManualCounterRecipeSpawner::OnTriggerSpawn(Engine::Object* /*source*/) { Spawn(); }

Engine::Routine ManualCounterRecipeSpawner::SpawnRoutine(Engine::Weak<ManualCounterRecipeSpawner> self,
                                                         Engine::Promise<Actor*> promise) {
    Engine::Transform* point = internal::PickSpawnPoint(self->_spawnPoints);
    const Engine::Vector3 at = self->GetTransform()->Position();
    Engine::InstantiateOptions options;
    options.parent = self->GetTransform()->Parent();
    // Depth comes from the point, the rest from the spawner: spawner (2, 5, 0) and point (4, 1, 3)
    // give (2, 5, 3), then a drop to (4, 1).
    options.position = point ? Engine::Vector3(at.x, at.y, point->Position().z) : at;
    options.rotation = Engine::Quaternion::Identity();
    const Engine::Weak<Engine::Transform> dropTo = point;
    const auto made = Engine::Addressables::InstantiateAsync(self->SpawnedObjectTemplate.runtimeKey, options);
    // The spawner is not touched from here on, and the point is held weakly because it may vanish
    // while loading.
    co_await Engine::NextFrame();
    if (!made.IsValid()) {
        Engine::Debug::LogError("[ManualCounterRecipeSpawner] failed to spawn recipe object");
        promise.Resolve(nullptr);
        co_return;
    }
    while (!made.IsDone()) co_await Engine::NextFrame();
    Engine::GameObject* object = made.Result();
    Actor* actor = object ? object->GetComponent<Actor>() : nullptr;
    if (auto* product = dynamic_cast<Base2DActor*>(actor)) {
        internal::JoinCurrentArea(object);
        if (const Engine::Transform* to = dropTo.Get()) product->NotifyAnimatedDrop({to->Position().x, to->Position().y});
    }
    // Null when the load gave no object or the object carries no Actor.
    promise.Resolve(actor);
}

} // namespace Veltra
