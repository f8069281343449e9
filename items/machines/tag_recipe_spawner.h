#pragma once

// A fixed object that takes, one by one, the objects placed on it that its tag recipe still
// needs, hiding them; once they make the recipe it destroys them and drops the product. What it
// holds lives for the scene only: the hidden objects of an unfinished recipe stay hidden.

#include "actors/static_2d_object.h"
#include "engine/assets/game_event.h"

#include <vector>

namespace Veltra {

namespace Tags {
class ITagContainerStorage;
}
class TagRecipe;

class TagRecipeSpawner : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<TagRecipe> _recipe;
    std::vector<Engine::Weak<Engine::Transform>> _spawnPoints;
    // Raised with the spawner when a product was made.
    Engine::Weak<Engine::VoidGameEvent> _eventOnRecipeSuccess;

    // In the order they were taken.
    const std::vector<Engine::Weak<Actor>>& ConsumedActors() const { return _consumedActors; }

    // The drag components' placed event: `source` placed onto `target`.
    void NotifyObjectPlaced(Engine::Object* source, Engine::Object* target);

private:
    void MakeProduct();

    std::vector<Engine::Weak<Actor>> _consumedActors;
    std::vector<Tags::ITagContainerStorage*> _tagContainers;
};

} // namespace Veltra
