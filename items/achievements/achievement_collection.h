#pragma once

#include "engine/assets/collection.h"
#include "items/achievements/achievement.h"

namespace Veltra {

// The achievements active now, in the order they joined: each joins at its creation and leaves
// at its destruction (or when the HUD takes a completed one off).
class AchievementCollection : public Engine::AssetType<AchievementCollection, Engine::LiveCollection<Achievement>> {};

} // namespace Veltra
