#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The camera that shows the play world.
class MainCamera : public Engine::Component {};

} // namespace Veltra
