#pragma once

#include "engine/core/component.h"

namespace Veltra {

namespace Tags {
class TagQuery;
}

// Marks a recycling target: an object dropped on it whose tags match the filter is thrown in
// (the recycle ability reads the filter; without one nothing is accepted).
class Recycler : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Tags::TagQuery> _filterQuery;

    Tags::TagQuery* FilterQuery() const { return _filterQuery.Get(); }
};

} // namespace Veltra
