/*
 * Keeps the actor factory for the reward's later use; the achievement itself is ignored here and
 * left to overrides.
 */
#include "items/achievements/achievement_reward.h"

#include "actors/factories/addressable_actor_factory.h"

namespace Veltra {

void AchievementReward::SetUpAchievement(Achievement* /*achievement*/, AddressableActorFactory* actorFactory) {
    _actorFactory = actorFactory;
}

} // namespace Veltra
