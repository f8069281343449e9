/*
 * Gives one actor from a list, chosen by the achievement's seed. Whichever of Icon and
 * TriggerReward runs first fixes the pick, and the other reuses it, so the preview matches the
 * actor delivered. SetUpAchievement has to come before both, because an earlier pick would use the
 * default seed 0 and then be kept. The factory delivers the actor through a callback, where it is
 * placed and the sparkle starts.
 */
#include "items/achievements/achievement_random_reward_pool.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/presentation/temporary_z_modifier.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "items/achievements/achievement.h"
#include "items/achievements/unlock_achievement_reward.h"

#include <random>

namespace Veltra {

namespace {
// In front of everything the drag component places.
constexpr float kRewardDepth = -10;
} // namespace

Engine::Sprite* AchievementRandomRewardPool::Icon() {
    const ActorTemplate* picked = GetRandomTemplate();
    return picked ? picked->PreviewSprite() : nullptr;
}

void AchievementRandomRewardPool::SetUpAchievement(Achievement* achievement, AddressableActorFactory* actorFactory) {
    AchievementReward::SetUpAchievement(achievement, actorFactory);
    // Without an achievement the earlier seed stays.
    if (achievement) randomSeed = achievement->SeedRandom();
}

ActorTemplate* AchievementRandomRewardPool::GetRandomTemplate() {
    if (_cachedActor) return _cachedActor.Get();
    if (_allPossibleActorTemplates.empty()) return nullptr;
    // The standard fixes this engine's sequence, so one seed picks the same kind everywhere.
    std::mt19937 generator(static_cast<std::uint32_t>(randomSeed));
    // Uses only the generator's first number: an output of 17 with 5 templates gives index 2.
    // Changing the length or order of the list can therefore change what a seed gives.
    const std::size_t index = generator() % _allPossibleActorTemplates.size();
    _cachedActor = _allPossibleActorTemplates[index];
    return _cachedActor.Get();
}

void AchievementRandomRewardPool::TriggerReward(Achievement* /*achievement*/) {
    AreaCollection* areas = _areas.Get();
    Engine::Weak<Area> area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    Engine::Vector3 cameraAt;
    const ActorTemplate* picked = GetRandomTemplate();
    AddressableActorFactory* factory = _actorFactory.Get();
    // Checked before anything is created; if one of them is absent, no actor is made and no
    // sparkle plays.
    if (!area || !internal::MainCameraPosition(_mainCameras.Get(), cameraAt) || !picked || !factory) return;
    // Weak handles let the callback notice that the asset or the area went away in the meantime.
    // The camera position is the one at completion, wherever the camera has moved since.
    Engine::Weak<AchievementRandomRewardPool> self = this;
    factory->CreateActor(picked->addressableLocation, area->GetTransform())
        .Then([self, area, cameraAt](Base2DActor* actor) {
            if (!self || !area || !actor || actor->IsDestroyed()) return;
            area->AddActor(actor);
            Base2DActor::Reparent(actor->GetTransform(), area->GetTransform());
            // Set after the move to the new parent, so the camera's position is the one that
            // stands.
            actor->GetTransform()->SetPosition(cameraAt);
            auto* depth = actor->GetGameObject()->AddComponent<TemporaryZModifier>();
            depth->ZModifier = kRewardDepth;
            depth->SetToValue = true;
            internal::PlayRewardParticles(self->inventoryPartHelper, actor->GetTransform()->Position(), self->RewardPlayLength);
        });
}

} // namespace Veltra
