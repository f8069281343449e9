/*
 * Answers a query made of two optional tags by asking the container about each.
 */
#include "core/tags/simple_tag_query.h"

#include "engine/core/log.h"

namespace Veltra::Tags {

bool SimpleTagQuery::Match(const TagContainer* target) const {
    if (!target || target->IsDestroyed()) {
        Engine::Debug::LogWarning("Tried to match against null tag container");
        return false;
    }
    const Tag* included = includedTag.Get();
    const Tag* excluded = excludedTag.Get();
    // With neither tag set, a live container matches. HasTag also searches parent containers, so
    // an inherited excluded tag fails the match.
    return (!included || target->HasTag(included, TagComparisonOperation::Match)) &&
           (!excluded || !target->HasTag(excluded, TagComparisonOperation::Match));
}

} // namespace Veltra::Tags
