#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Notices the actors near its actor; the actor lists the sensors of its own object.
class ActorInteractionSensor : public Engine::Component {};

} // namespace Veltra
