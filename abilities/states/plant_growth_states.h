#pragma once

// The states a planted crop walks through. A sprout waits to be watered; a growth state moves
// on after its cooldown of channel time, or at once when it is watered or fed. A pour counts
// when its container ("TimedDrainContainerState.CountDecremented") or sprinkler
// ("SprinklerWaterState.SprinklerWatering") is the accepted actor that overlaps the plant now:
// one that reported its overlap this frame or the frame before. The growth state saves its
// timer as "current_time"; a time loaded before the state is entered waits for that entry.

#include "abilities/states/i_notify_overlap_state.h"
#include "actors/states/actor_state.h"
#include "core/time/time_scale_type.h"
#include "engine/assets/value_reference.h"

#include <cstdint>

namespace Veltra {

namespace Tags {
class TagQuery;
}
class NotificationArgument;

class PlantSproutState : public Engine::AssetType<PlantSproutState, ActorState>, public INotifyOverlapState {
public:
    // Set in the editor.
    Engine::StringReference _nextGrowthStateID;
    // None: any overlapping actor that can pay is remembered.
    Engine::Weak<Tags::TagQuery> _accelerateGrowthActorQuery;

    Veltra::Actor* CurrentOverlappingActor() const { return _currentOverlappingActor.Get(); }

    void Enter() override;
    void Exit(bool forceExit) override;
    void NotifyOverlap(BaseActionAbility*, const std::vector<Engine::Weak<Base2DActor>>&, const CharacterAbilityArgs&,
                       const PlayEffectsDelegate&) override {}
    void NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                            const PlayEffectsDelegate& playEffects) override;
    void OnCountDecremented(Engine::Object* sender, const NotificationArgument& argument);

protected:
    Engine::Weak<Veltra::Actor> _currentOverlappingActor;
    // The frame at which the remembered actor last reported its overlap.
    std::int64_t _overlapFrame = -1;
};

class PlantGrowthState : public Engine::AssetType<PlantGrowthState, PlantSproutState> {
public:
    // Set in the editor.
    float _growthStateChangedCooldown = 1; // seconds
    TimeScaleType _timeScaleType = TimeScaleType::World;

    // Seconds run in this state.
    float CurrentTime() const { return _currentTime; }
    // -1 when none waits for the next entry.
    float LoadedTime() const { return _loadedTime; }

    void Enter() override;
    void Update() override;
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;

private:
    bool IsCurrent() const;

    float _currentTime = 0;
    float _loadedTime = -1;
};

} // namespace Veltra
