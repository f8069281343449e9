#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace Veltra {

// An action that a touch, a sensor or a controller state runs on an actor. The actor keeps
// the interactions of its own object ordered by priority.
class ActorInteraction : public Engine::Component {
public:
    // Order among the interactions of one actor: higher first.
    std::int32_t _priority = 0;

    std::int32_t Priority() const { return _priority; }
};

} // namespace Veltra
