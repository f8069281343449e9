/*
 * Gathers placed actors until they satisfy a tag recipe, then destroys them and drops the product.
 * Each accepted actor is hidden and held weakly, and the tag list rebuilt from those references is
 * what the recipe is checked against.
 */
#include "items/machines/tag_recipe_spawner.h"

#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "items/machines/spawner_helpers.h"
#include "items/recipes/tag_recipe.h"

#include <algorithm>

namespace Veltra {

void TagRecipeSpawner::NotifyObjectPlaced(Engine::Object* source, Engine::Object* target) {
    Actor* actor = internal::PlacedOnto(source, target, this);
    const TagRecipe* recipe = _recipe.Get();
    if (!actor || !recipe) return;
    // Judged against what is already held, so an actor that is not needed stays visible and is not
    // taken.
    if (!recipe->NeedsIngredient(actor->GetTagContainer(), _tagContainers)) return;
    const bool taken = std::any_of(_consumedActors.begin(), _consumedActors.end(),
                                   [actor](const Engine::Weak<Actor>& consumed) { return consumed.Get() == actor; });
    if (!taken) {
        _consumedActors.emplace_back(actor);
        actor->GetGameObject()->SetActive(false);
    }
    // Rebuilt from the weak references, so actors destroyed in the meantime do not count towards
    // the recipe.
    _tagContainers.clear();
    for (const auto& consumed : _consumedActors)
        if (Actor* live = consumed.Get()) _tagContainers.push_back(live);
    if (!recipe->VerifyIngredients(_tagContainers, false)) return;

    for (const auto& consumed : _consumedActors)
        if (Actor* live = consumed.Get()) Engine::Object::Destroy(live->GetGameObject());
    _consumedActors.clear();
    _tagContainers.clear();
    if (!recipe->ActorObjectTemplate()) return;
    MakeProduct();
    if (Engine::VoidGameEvent* success = _eventOnRecipeSuccess.Get()) success->Raise(this);
}

void TagRecipeSpawner::MakeProduct() {
    const Engine::Transform* point = internal::PickSpawnPoint(_spawnPoints);
    const Engine::Vector3 at = GetTransform()->Position();
    // Starts at the spawner's x and y but at the point's depth, since the drop below only passes x
    // and y. With the spawner at (1, 2, 0) and the point at (4, 5, 3), the product starts at (1,
    // 2, 3) and drops to (4, 5).
    const Engine::Vector3 position = point ? Engine::Vector3(at.x, at.y, point->Position().z) : at;
    Engine::GameObject* made = Engine::Instantiate(_recipe->ActorObjectTemplate(), position, Engine::Quaternion::Identity(),
                                                   GetTransform()->Parent());
    Base2DActor* product = internal::JoinCurrentArea(made);
    if (product && point) {
        const Engine::Vector3 to = point->Position();
        product->NotifyAnimatedDrop({to.x, to.y});
    }
}

} // namespace Veltra
