#pragma once

#include <string>

namespace Veltra {
class ActorTemplate;
}

namespace Farmyard::Content {

// Gives `kind` a machine the drag moves on, so that its actors save a state: `prefix` +
// ".untouched" to start, ".carried" once grabbed, ".put_down" once released or set on
// something, ".carried" again when grabbed again. Built once per kind.
void GiveDragStates(Veltra::ActorTemplate* kind, const std::string& prefix);

} // namespace Farmyard::Content
