#pragma once

// A fixed object that makes its counter recipe's product when the inventory ids it was given
// satisfy the recipe. The ids are only compared: nothing is taken out of an inventory here.
//
//     spawner->SetItems({"apple", "apple"});
//     if (auto made = spawner->Spawn()) made->Then([](Actor* product) { ... });   // ids cleared

#include "actors/static_2d_object.h"
#include "engine/assets/addressables.h"
#include "engine/async/promise.h"
#include "engine/async/routine.h"

#include <optional>
#include <string>
#include <vector>

namespace Veltra {

class CounterRecipe;

class ManualCounterRecipeSpawner : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<CounterRecipe> _recipe;
    std::vector<Engine::Weak<Engine::Transform>> _spawnPoints;
    // The product, made by the asset service.
    Engine::AssetReference SpawnedObjectTemplate;

    CounterRecipe* Recipe() const { return _recipe.Get(); }
    // None until ids are first set, and again once they are cleared.
    const std::vector<std::string>* ItemIDs() const { return _hasItems ? &_itemIDs : nullptr; }

    void SetItems(const std::vector<std::string>& ids);
    void ClearItems();
    // None, changing nothing, without a recipe or when the ids do not make it; otherwise the
    // ids are cleared and the promise settles with the product (none when it was not made).
    std::optional<Engine::Promise<Actor*>> Spawn();
    // A game event's listener: spawns and lets the result go.
    void OnTriggerSpawn(Engine::Object* source);

private:
    static Engine::Routine SpawnRoutine(Engine::Weak<ManualCounterRecipeSpawner> self, Engine::Promise<Actor*> promise);

    std::vector<std::string> _itemIDs;
    bool _hasItems = false;
};

} // namespace Veltra
