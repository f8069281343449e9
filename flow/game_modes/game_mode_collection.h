/*
 * Declares the asset that lists live game modes; modes add and remove themselves.
 */
#pragma once

#include "engine/assets/collection.h"
#include "flow/game_modes/game_mode.h"

namespace Veltra {

class GameModeCollection : public Engine::AssetType<GameModeCollection, Engine::LiveCollection<GameMode>> {};

} // namespace Veltra
