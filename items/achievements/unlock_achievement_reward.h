#pragma once

// A reward that unlocks something in the active slot and shows a reward actor in front of the
// camera with the reward sparkle; the unlocked event carries the unlock key. Without an active
// area or main camera no actor is shown; the unlock and the event still happen.

#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "items/achievements/achievement_reward.h"

namespace Veltra {

class Area;
class AreaCollection;
class MainCameraCollection;
namespace UI {
class InventoryParticleSysHelper;
}

class UnlockAchievementReward : public Engine::AssetType<UnlockAchievementReward, AchievementReward> {
public:
    // Set in the editor. The key is a dotted path in the slot.
    Engine::StringReference _unlockKey;
    Engine::Weak<AreaCollection> _areas;
    Engine::Weak<MainCameraCollection> _mainCameras;
    // Optional: the reward actor's template in the asset catalogue.
    Engine::AssetReference _actorObjectTemplate;
    // Optional: raised with the reward as source and the unlock key.
    Engine::Weak<Engine::StringGameEvent> _onRewardUnlocked;
    // Found in the loaded scenes when unset.
    Engine::Weak<UI::InventoryParticleSysHelper> inventoryPartHelper;
    // Seconds the sparkle plays.
    float RewardPlayLength = 2;

    std::string UnlockKey() const { return _unlockKey.Value(); }
    Engine::StringGameEvent* OnRewardUnlocked() const { return _onRewardUnlocked.Get(); }
    void TriggerReward(Achievement* achievement) override;

private:
    static Engine::Routine SpawnReward(Engine::Weak<UnlockAchievementReward> self, Engine::Weak<Area> area,
                                       Engine::Vector3 cameraAt);
};

namespace internal {
// The reward sparkle at `at`, played at once for `seconds`; `helper` is found when unset.
void PlayRewardParticles(Engine::Weak<UI::InventoryParticleSysHelper>& helper, Engine::Vector3 at, float seconds);
// The first active and enabled camera's position; false without one.
bool MainCameraPosition(MainCameraCollection* cameras, Engine::Vector3& at);
} // namespace internal

} // namespace Veltra
