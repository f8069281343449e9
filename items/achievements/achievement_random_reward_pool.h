#pragma once

// A reward that makes one actor kind picked from a list, in front of the camera with the reward
// sparkle. The pick follows the achievement's stored seed, so one task gives the same kind on
// every day and after every restart; once made, the pick is kept for the asset's life (an asset
// shared by several tasks gives its first pick to all). An empty list gives nothing.

#include "engine/assets/asset.h"
#include "items/achievements/achievement_reward.h"

#include <cstdint>
#include <vector>

namespace Veltra {

class ActorTemplate;
class AreaCollection;
class MainCameraCollection;
namespace UI {
class InventoryParticleSysHelper;
}

class AchievementRandomRewardPool : public Engine::AssetType<AchievementRandomRewardPool, AchievementReward> {
public:
    // Set in the editor.
    Engine::Weak<AreaCollection> _areas;
    Engine::Weak<MainCameraCollection> _mainCameras;
    std::vector<Engine::Weak<ActorTemplate>> _allPossibleActorTemplates;
    // Found in the loaded scenes when unset.
    Engine::Weak<UI::InventoryParticleSysHelper> inventoryPartHelper;
    // Seconds the sparkle plays.
    float RewardPlayLength = 2;
    std::int32_t randomSeed = 0;

    ActorTemplate* _cachedTemplate() const { return _cachedActor.Get(); }
    void _cachedTemplate(ActorTemplate* picked) { _cachedActor = picked; }
    // The picked kind's preview picture (picked now when none is yet).
    Engine::Sprite* Icon() override;
    // Stores the factory and takes the achievement's seed.
    void SetUpAchievement(Achievement* achievement, AddressableActorFactory* actorFactory) override;
    void TriggerReward(Achievement* achievement) override;
    // The cached pick, or a pick by the seed; none for an empty list.
    ActorTemplate* GetRandomTemplate();

private:
    Engine::Weak<ActorTemplate> _cachedActor;
};

} // namespace Veltra
