#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The current game mode, kept across scene loads.
class GameMode : public Engine::Component {};

} // namespace Veltra
