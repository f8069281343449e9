#pragma once

#include "actors/factories/addressable_actor_factory.h"
#include "items/achievements/achievement_template.h"

#include <vector>

namespace Veltra {

// Every achievement of the game, and the ones active today.
class AchievementPool : public Engine::AssetType<AchievementPool> {
public:
    std::vector<Engine::Weak<AchievementTemplate>> achievements;
    Engine::Weak<AchievementTemplate> preSetAchievement;
    bool choosePreSet = false;

    // Forgets the active ones, then with `loadActiveAchievements` restores today's from the
    // active slot; returns how many it activated.
    int Initialize(AddressableActorFactory* actorFactory, bool loadActiveAchievements);
    void ActivateRandomAchievements(int count, bool deactivateOldAchievements);
    void ActivatePreSetAchievement(bool deactivateOldAchievements);
    void Save();

    std::vector<AchievementTemplate*> ActiveAchievements() const;

private:
    void DeactivateAll() { _active.clear(); }
    void Activate(AchievementTemplate* achievement);

    Engine::Weak<AddressableActorFactory> _actorFactory;
    std::vector<Engine::Weak<AchievementTemplate>> _active;
};

} // namespace Veltra
