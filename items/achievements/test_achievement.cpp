/*
 * Logs the achievement's id, then counts one step through the base class.
 */
#include "items/achievements/test_achievement.h"

#include "engine/core/log.h"

namespace Veltra {

void TestAchievement::IncrementAchievement() {
    Engine::Debug::Log("Incremented " + ID());
    IncrementCount();
}

} // namespace Veltra
