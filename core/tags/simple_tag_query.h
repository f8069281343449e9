#pragma once

#include "core/tags/tag_query.h"

namespace Veltra::Tags {

// Matches a container that has `includedTag` (when set) and lacks `excludedTag` (when set),
// by exact path; the query's own tags, type and operation play no part.
class SimpleTagQuery : public Engine::AssetType<SimpleTagQuery, TagQuery> {
public:
    Engine::Weak<Tag> includedTag;
    Engine::Weak<Tag> excludedTag;

    bool Match(const TagContainer* target) const override;
};

} // namespace Veltra::Tags
