#pragma once

#include "flow/game_modes/base_game_mode.h"

namespace Veltra {

// A mode that an area replaces rather than reuses.
class PlayGameMode : public BaseGameMode {};

} // namespace Veltra
