#pragma once

#include "engine/core/component.h"

namespace Veltra {

// An action that a touch, a sensor or a controller state runs on an actor.
class ActorInteraction : public Engine::Component {};

} // namespace Veltra
