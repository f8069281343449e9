#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Possesses a pawn and runs the controller's state machine.
class Controller : public Engine::Component {};

} // namespace Veltra
