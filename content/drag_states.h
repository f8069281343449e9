#pragma once

#include <string>
#include <vector>

namespace Veltra {
class ActorTemplate;
}

namespace Farmyard::Content {

// Gives `kind` a machine the drag moves on, so that its actors save a state: `prefix` +
// ".untouched" to start, ".carried" once grabbed, ".put_down" once released or set on
// something, ".carried" again when grabbed again; each of `moreStates` (prefix + name) is
// entered by the kind's own content and also left for ".carried" by a grab. Built once per kind.
void GiveDragStates(Veltra::ActorTemplate* kind, const std::string& prefix, const std::vector<std::string>& moreStates = {});

} // namespace Farmyard::Content
