/*
 * Turns per-frame overlap reports into timed pours. Each report that can pay and passes the filter
 * adds the frame's delta to a timer, and a full timer triggers the pour; an empty report restarts
 * the wait. A pour posts its notification first, then plays effects and commits the cost.
 * Observers may change states or remove actors, so weak references are checked again after each
 * such step. Enter resets the timer and, for the drain container, refills the count.
 */
#include "abilities/states/container_states.h"

#include "abilities/character_abilities/base_action_ability.h"
#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "core/notifications/notification_center.h"
#include "core/state_machines/state.h"
#include "core/tags/tag_query.h"
#include "core/time/time_utils.h"
#include "engine/core/game_object.h"
#include "engine/scripting/custom_event.h"

#include <algorithm>

namespace Veltra {

// Filter

bool OverlapActorFilter::FilterSingleActor(const Veltra::Actor* actor) const {
    // The two filters are alternatives: being in another state passes at once, without the tag
    // query being asked. An actor that is in `_overlappedStateID` can still pass by its tags. A
    // tag filter whose query is not set passes nobody.
    if (_filterOverlappedByStateID && actor) {
        const ActorStateMachine* machine = actor->StateMachine();
        const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
        if (current && current->ID() != _overlappedStateID.Value()) return true;
    }
    if (!IsFiltering()) return true;
    const Tags::TagQuery* query = _overlappedTagQuery.Get();
    return _filterOverlappedByTagQuery && actor && query &&
           query->Match(const_cast<Veltra::Actor*>(actor)->GetTagContainer());
}

bool OverlapActorFilter::FilterOverlap(const std::vector<Engine::Weak<Base2DActor>>& actors) const {
    // Without a filter even an empty list passes, so callers deal with empty lists before they
    // ask.
    if (!IsFiltering()) return true;
    return std::any_of(actors.begin(), actors.end(),
                       [this](const Engine::Weak<Base2DActor>& actor) { return actor && FilterSingleActor(actor.Get()); });
}

// Sprinkler

void SprinklerWaterState::Enter() {
    ActorState::Enter();
    _currentTime = 0;
}

void SprinklerWaterState::NotifyOverlap(BaseActionAbility* ability, const std::vector<Engine::Weak<Base2DActor>>& actors,
                                        const CharacterAbilityArgs&, const PlayEffectsDelegate& playEffects) {
    Veltra::Actor* own = Actor();
    // An owner that cannot pay leaves the timer as it stands; only an empty list sets it back.
    if (!ability || !own || !ability->CanPayCost(own, nullptr)) return;
    if (actors.empty()) {
        _currentTime = 0;
        return;
    }
    // One passing actor is enough to run the timer, and the pour then goes to the whole list, not
    // just to those that pass.
    if (_currentTime >= _waterCooldown || !FilterOverlap(actors)) return;
    // With a cooldown of 2 and a delta of 0.5, the fourth report reaches 2 and pours. The timer
    // then restarts at 0, so time beyond the cooldown is not carried over.
    _currentTime += TimeUtils::GetDeltaTime(_timeScaleType);
    if (_currentTime < _waterCooldown) return;
    // Pouring reaches states that may move things: walk a copy.
    const std::vector<Engine::Weak<Base2DActor>> watered = actors;
    Engine::Weak<Veltra::Actor> self = own;
    Engine::Weak<BaseActionAbility> pouring = ability;
    for (const Engine::Weak<Base2DActor>& actor : watered) {
        if (!actor) continue;
        // Posted once per watered actor, before its effects and cost. A plant that hears it
        // compares the sender's actor with the one it remembers.
        NotificationCenter::Instance().PostNotification(SprinklerWateringEvent, this);
        if (!self || !pouring || !actor) break;
        if (playEffects)
            playEffects(AbilityEffectTrigger::Proc, actor->GetGameObject(), actor.Get(), pouring->EffectQueryToPlay(), nullptr);
        if (self && pouring && actor) pouring->CommitAbility(self.Get(), actor.Get());
    }
    _currentTime = 0;
}

// Drain container

float TimedDrainContainerState::ProgressAmount() const {
    // With 3 of 4 units left this gives 0.75. An endless container holds its negative maximum as
    // its count, so -1 / -1 reads as 1, always full.
    if (_currentCount == 0) return 0;
    return _maxCount != 0 ? static_cast<float>(_currentCount) / static_cast<float>(_maxCount) : 0;
}

void TimedDrainContainerState::Enter() {
    ActorState::Enter();
    _isInfinite = _maxCount < 0;
    _currentCount = _maxCount;
    _currentTime = 0;
}

void TimedDrainContainerState::NotifyOverlap(BaseActionAbility* ability,
                                             const std::vector<Engine::Weak<Base2DActor>>& actors,
                                             const CharacterAbilityArgs&, const PlayEffectsDelegate& playEffects) {
    Veltra::Actor* own = Actor();
    if (!ability || !own || !ability->CanPayCost(own, nullptr)) return;
    if (actors.empty()) {
        _currentTime = 0;
        return;
    }
    if (CanPour() && FilterOverlap(actors)) ProgressState(ability, &playEffects, GetFirstFilterOverlapActor(actors));
}

void TimedDrainContainerState::NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                                                  const PlayEffectsDelegate& playEffects) {
    // Without an ability the unit still drains, but ProgressState then plays no effects and
    // commits no cost.
    if (ability && !ability->CanPayCost(overlappingActor, Actor())) return;
    if (!overlappingActor) {
        _currentTime = 0;
        return;
    }
    if (CanPour() && FilterOverlappedBy(overlappingActor)) ProgressState(ability, &playEffects, overlappingActor);
}

Veltra::Actor* TimedDrainContainerState::GetFirstFilterOverlapActor(const std::vector<Engine::Weak<Base2DActor>>& actors) {
    // Can find none although FilterOverlap passed: without a filter, a list of expired references
    // passes too. ProgressState then pours on the container's own actor.
    for (const Engine::Weak<Base2DActor>& actor : actors)
        if (actor && FilterSingleActor(actor.Get())) return actor.Get();
    return nullptr;
}

void TimedDrainContainerState::ProgressState(BaseActionAbility* ability, const PlayEffectsDelegate* playEffects,
                                             Veltra::Actor* effectsOnActor) {
    _currentTime += TimeUtils::GetDeltaTime(_timeScaleType);
    if (_currentTime < _drainCountCooldown) return;
    // Never below 0: an empty container that is drained again still reaches its empty state.
    if (!_isInfinite) _currentCount = std::max(0, _currentCount - 1);
    Engine::Weak<Veltra::Actor> self = Actor();
    Engine::Weak<Veltra::Actor> target = effectsOnActor ? effectsOnActor : self.Get();
    Engine::Weak<BaseActionAbility> pouring = ability;
    NotificationCenter::Instance().PostNotification(CountDecrementedEvent, this);
    ActorStateMachine* machine = Parent();
    // Only a pour that leaves something restarts the timer. After the last unit it stays full
    // until Enter resets it.
    if (_isInfinite || _currentCount != 0) {
        _currentTime = 0;
        if (self && machine && !_countUpdatedGraphEvent.empty())
            Engine::CustomEvent::Trigger(self->GetGameObject(), _countUpdatedGraphEvent, machine->CurrentState());
    } else if (machine) {
        machine->ChangeState(std::string_view(_emptyStateID.Value()));
    }
    // Runs after the state change, so the last unit also gets its effects and its cost.
    if (playEffects && *playEffects && pouring && self && target) {
        (*playEffects)(AbilityEffectTrigger::Proc, target->GetGameObject(), target.Get(), pouring->EffectQueryToPlay(),
                       nullptr);
        if (pouring && self && target) pouring->CommitAbility(self.Get(), target.Get());
    }
}

void TimedDrainContainerState::JumpProgressState() {
    // A full timer gets past the cooldown test in ProgressState at once. CanPour is not asked, so
    // this also works on an empty container.
    _currentTime = _drainCountCooldown;
    ProgressState(nullptr, nullptr, nullptr);
}

} // namespace Veltra
