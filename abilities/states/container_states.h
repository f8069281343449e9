#pragma once

// Containers that pour onto what their ability finds them over. A sprinkler waters everything
// under it every `_waterCooldown` seconds and never runs dry; a drain container (a watering
// can, a feed bucket) pours one unit per `_drainCountCooldown` from `_maxCount` (negative:
// endless) and changes to `_emptyStateID` when the count reaches 0, never going below it. Each
// pour posts its notification with the state as the sender, plays the ability's effects on the
// actor poured on and commits the ability's cost. Neither saves anything: a reloaded container
// is full again.

#include "abilities/states/i_notify_overlap_state.h"
#include "actors/states/actor_state.h"
#include "core/time/time_scale_type.h"
#include "engine/assets/value_reference.h"

#include <string>
#include <string_view>

namespace Veltra {

namespace Tags {
class TagQuery;
}

// The actor filter both containers apply; set in the editor.
struct OverlapActorFilter {
    // Passes actors that are not in `_overlappedStateID` (an actor without a current state falls
    // through to the tag filter).
    bool _filterOverlappedByStateID = false;
    Engine::StringReference _overlappedStateID;
    bool _filterOverlappedByTagQuery = false;
    Engine::Weak<Tags::TagQuery> _overlappedTagQuery;

    bool FilterSingleActor(const Veltra::Actor* actor) const;
    // True without a filter; else when one actor passes.
    bool FilterOverlap(const std::vector<Engine::Weak<Base2DActor>>& actors) const;
    bool IsFiltering() const { return _filterOverlappedByStateID || _filterOverlappedByTagQuery; }
};

class SprinklerWaterState : public Engine::AssetType<SprinklerWaterState, ActorState>, public INotifyOverlapState {
public:
    static constexpr std::string_view SprinklerWateringEvent = "SprinklerWaterState.SprinklerWatering";

    // Set in the editor.
    OverlapActorFilter _filter;
    TimeScaleType _timeScaleType = TimeScaleType::World;
    float _waterCooldown = 2; // seconds between pours

    float CurrentTime() const { return _currentTime; }

    void Enter() override;
    void NotifyOverlap(BaseActionAbility* ability, const std::vector<Engine::Weak<Base2DActor>>& actors,
                       const CharacterAbilityArgs& args, const PlayEffectsDelegate& playEffects) override;
    void NotifyOverlappedBy(BaseActionAbility*, Veltra::Actor*, const PlayEffectsDelegate&) override {}
    virtual bool FilterOverlap(const std::vector<Engine::Weak<Base2DActor>>& actors) { return _filter.FilterOverlap(actors); }
    virtual bool FilterSingleActor(Veltra::Actor* actor) { return _filter.FilterSingleActor(actor); }

private:
    float _currentTime = 0;
};

class TimedDrainContainerState : public Engine::AssetType<TimedDrainContainerState, ActorState>,
                                 public INotifyOverlapState {
public:
    static constexpr std::string_view CountDecrementedEvent = "TimedDrainContainerState.CountDecremented";

    // Set in the editor.
    OverlapActorFilter _filter;
    TimeScaleType _timeScaleType = TimeScaleType::World;
    int _maxCount = 1;                // negative: endless
    float _drainCountCooldown = 1;    // seconds per unit
    Engine::StringReference _emptyStateID;
    // A graph event fired after each pour that leaves something; empty: none.
    std::string _countUpdatedGraphEvent;

    int CurrentCount() const { return _currentCount; }
    int MaxCount() const { return _maxCount; }
    // 0 when empty, else count / max.
    float ProgressAmount() const;
    float CurrentTime() const { return _currentTime; }

    void Enter() override;
    void NotifyOverlap(BaseActionAbility* ability, const std::vector<Engine::Weak<Base2DActor>>& actors,
                       const CharacterAbilityArgs& args, const PlayEffectsDelegate& playEffects) override;
    void NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                            const PlayEffectsDelegate& playEffects) override;
    // Counts the timer on and pours one unit when it is full; `effectsOnActor` none: its own actor.
    virtual void ProgressState(BaseActionAbility* ability, const PlayEffectsDelegate* playEffects,
                               Veltra::Actor* effectsOnActor);
    virtual bool FilterOverlap(const std::vector<Engine::Weak<Base2DActor>>& actors) { return _filter.FilterOverlap(actors); }
    // The first actor that passes; none without one.
    virtual Veltra::Actor* GetFirstFilterOverlapActor(const std::vector<Engine::Weak<Base2DActor>>& actors);
    virtual bool FilterSingleActor(Veltra::Actor* actor) { return _filter.FilterSingleActor(actor); }
    virtual bool FilterOverlappedBy(Veltra::Actor* actor) { return _filter.FilterSingleActor(actor); }
    // Drains one unit at once, without effects or cost.
    void JumpProgressState();

private:
    bool CanPour() const { return _currentTime < _drainCountCooldown && (_isInfinite || _currentCount > 0); }

    int _currentCount = 0;
    bool _isInfinite = false;
    float _currentTime = 0;
};

} // namespace Veltra
