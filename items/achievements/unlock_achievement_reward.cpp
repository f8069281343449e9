/*
 * Unlocks a key in the save and shows a reward actor where the camera is. The unlock and the event
 * happen within TriggerReward, while the actor loads in a routine that can take further frames, so
 * a listener cannot count on the actor being there yet. The helpers for the sparkle and the camera
 * position also serve the random reward.
 */
#include "items/achievements/unlock_achievement_reward.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/unlock_utils.h"
#include "ui/effects/inventory_particle_sys_helper.h"

namespace Veltra {

namespace internal {

// `helper` is the caller's own handle: a helper found here is kept in it and spares the next call
// the search. With none in the scenes, no sparkle plays.
void PlayRewardParticles(Engine::Weak<UI::InventoryParticleSysHelper>& helper, Engine::Vector3 at, float seconds) {
    if (!helper) helper = Engine::FindObjectOfType<UI::InventoryParticleSysHelper>();
    UI::InventoryParticleSysHelper* particles = helper.Get();
    if (!particles) return;
    particles->SetPosition(at);
    particles->DelayThenPlayParticles(0, seconds);
}

// `at` is written only on success, so callers test the result before using it.
bool MainCameraPosition(MainCameraCollection* cameras, Engine::Vector3& at) {
    MainCamera* camera = cameras ? cameras->FirstActiveAndEnabled() : nullptr;
    if (!camera) return false;
    at = camera->GetTransform()->Position();
    return true;
}

} // namespace internal

void UnlockAchievementReward::TriggerReward(Achievement* /*achievement*/) {
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    Engine::Vector3 cameraAt;
    const bool seen = internal::MainCameraPosition(_mainCameras.Get(), cameraAt);
    const std::string key = UnlockKey();
    // Done before the event is raised, so that listeners act after the unlock.
    UnlockUtils::SetUnlocked(key);
    if (_actorObjectTemplate.RuntimeKeyIsValid() && area && seen)
        Engine::StartRoutine(area, SpawnReward(this, area, cameraAt));
    if (Engine::StringGameEvent* unlocked = _onRewardUnlocked.Get()) unlocked->Raise(key, this);
}

Engine::Routine UnlockAchievementReward::SpawnReward(Engine::Weak<UnlockAchievementReward> self, Engine::Weak<Area> area,
                                                     Engine::Vector3 cameraAt) {
    if (!self || !area) co_return;
    Engine::InstantiateOptions options;
    options.parent = area->GetTransform();
    // Takes the camera's x and y but not its depth: a camera at (4, 2, -10) puts the actor at (4,
    // 2, 0).
    options.position = Engine::Vector3{cameraAt.x, cameraAt.y, 0};
    options.rotation = Engine::Quaternion::Identity();
    Engine::AsyncOperationHandle<Engine::GameObject*> made =
        Engine::Addressables::InstantiateAsync(self->_actorObjectTemplate.runtimeKey, options);
    // Starts right after the request and does not wait for the actor to load.
    internal::PlayRewardParticles(self->inventoryPartHelper, {cameraAt.x, cameraAt.y, 0}, self->RewardPlayLength);
    if (!made.IsValid()) {
        Engine::Debug::LogError("[UnlockActorAchievementReward] failed to load reward actor for " + self->GetName());
        co_return;
    }
    while (!made.IsDone()) co_await Engine::NextFrame();
}

} // namespace Veltra
