/*
 * Evaluates a query asset by passing its tags and comparison on to the target container's own
 * search methods.
 */
#include "core/tags/tag_query.h"

#include "engine/core/log.h"

namespace Veltra::Tags {

bool TagQuery::Match(const TagContainer* target) const {
    if (!target || target->IsDestroyed()) {
        Engine::Debug::LogWarning("Tried to match against null tag container");
        return false;
    }
    const TagContainer* tags = queryTags.Get();
    switch (tagQueryType) {
    case TagQueryType::HasAny: return target->HasAny(tags, tagComparisonOperation);
    case TagQueryType::HasAll: return target->HasAll(tags, tagComparisonOperation);
    case TagQueryType::HasAllStrict:
        // The count covers own tags while HasAll also searches the target's parents. Tags must be
        // tested first, because TagCount dereferences it.
        return tags && target->TagCount() == tags->TagCount() && target->HasAll(tags, tagComparisonOperation);
    }
    return false;
}

} // namespace Veltra::Tags
