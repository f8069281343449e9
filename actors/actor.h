#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The entity with tags, a cloned state machine and interactions.
class Actor : public Engine::Component {};

} // namespace Veltra
