#pragma once

// Ingredients named by tag query alone, and the actor template to create. The tag recipe
// spawner feeds it placed actors one at a time and asks whether each is still needed:
//
//     if (recipe->NeedsIngredient(apple->GetTagContainer(), onTheSpawner)) ...
//     if (recipe->VerifyIngredients(onTheSpawner, true)) ...   // exactly as many as it takes
//
// One item counts toward every ingredient whose query it matches.

#include "core/tags/tag_query.h"
#include "engine/assets/asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

namespace Tags {
class ITagContainerStorage;
class TagContainer;
} // namespace Tags

class TagRecipe : public Engine::AssetType<TagRecipe> {
public:
    struct Ingredient {
        Engine::Weak<Tags::TagQuery> query;
        std::int32_t count = 0;
    };

    // Set in the editor.
    std::vector<Ingredient> _ingredients;
    std::string _displayName;
    // An object template whose root carries an Actor; may be none.
    Engine::Weak<Engine::ObjectTemplate> _actorObjectTemplate;

    const std::string& DisplayName() const { return _displayName; }
    Engine::ObjectTemplate* ActorObjectTemplate() const { return _actorObjectTemplate.Get(); }

    // The sum of every ingredient's count.
    std::int32_t GetIngredientCount() const;
    // How many of `items` match `query`; none matches a missing query.
    static std::int32_t GetTaggedCount(const std::vector<Tags::ITagContainerStorage*>& items, const Tags::TagQuery* query);
    // With `matchExactNumber` the number of items must equal GetIngredientCount.
    bool VerifyIngredients(const std::vector<Tags::ITagContainerStorage*>& items, bool matchExactNumber) const;
    // Whether an item with `newItem`'s tags fills an ingredient that `existingItems` leave open.
    bool NeedsIngredient(const Tags::TagContainer* newItem, const std::vector<Tags::ITagContainerStorage*>& existingItems) const;
};

} // namespace Veltra
