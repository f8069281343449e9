#pragma once

#include "flow/game_modes/base_game_mode.h"

namespace Veltra {

// The kind of mode that areas reuse when it is already current: the persistent one.
class MenuGameMode : public BaseGameMode {};

} // namespace Veltra
