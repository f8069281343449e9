#pragma once

#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/asset.h"
#include "engine/render/sprite.h"

namespace Veltra::Tags {

enum class TagQueryType {
    HasAny = 0,
    HasAll = 1,
    HasAllStrict = 2, // HasAll, and the target has exactly as many own tags as the query
};

// A test of a container against the query's own tags.
class TagQuery : public Engine::AssetType<TagQuery> {
public:
    // The picture user interfaces show for the query.
    Engine::Weak<Engine::Sprite> QuerySpriteRepresentation;
    Engine::Weak<TagContainer> queryTags;
    TagQueryType tagQueryType = TagQueryType::HasAny;
    TagComparisonOperation tagComparisonOperation = TagComparisonOperation::Match;

    // A missing target warns and does not match.
    virtual bool Match(const TagContainer* target) const;
};

} // namespace Veltra::Tags
