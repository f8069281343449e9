/*
 * Runs one countdown per listed animation and plays the animation when the countdown is spent and
 * its track is free. OnStart draws the first waits, OnUpdate counts them down and starts clips,
 * and ReturnAnimationToWaitingState draws the following wait as soon as a clip starts.
 * ownRunningAnimations ties this together: OnUpdate adds the track, a routine takes it off after
 * the clip's duration, and countdowns for that track stand still in between.
 */
#include "actors/presentation/actor_animation_behaviour.h"

#include "actors/drag/hoistel.h"
#include "actors/presentation/actor_animation.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Veltra {

namespace {

// A counter from an authored float, truncated toward zero; kept inside the int range.
std::int32_t CounterOf(float value) {
    // Converting NaN or a float outside the int range to an integer is undefined in C++, so both
    // are dealt with first.
    if (std::isnan(value)) return 0;
    constexpr float kLimit = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

void ActorAnimationBehaviour::OnStart() {
    _personalAnimationStates.clear();
    _timeArguments.clear();
    _personalAnimationStates.reserve(_actorAnimations.size());
    for (const Engine::Weak<ActorAnimation>& animation : _actorAnimations) {
        // A lost reference gets a state as well, which keeps state indexes equal to list indexes;
        // OnUpdate skips it.
        _personalAnimationStates.push_back({animation, 0});
        ReturnAnimationToWaitingState(_personalAnimationStates.size() - 1);
    }
}

void ActorAnimationBehaviour::OnUpdate() {
    Engine::SkeletonAnimation* skeleton = _skeleton.Get();
    if (!skeleton || !skeleton->IsEnabled()) return;
    Engine::AnimationState* state = skeleton->GetAnimationState();
    if (!state) return;
    const Hoistel* draggable = _draggable.Get();
    const bool grabbed = draggable && draggable->Grabbed();
    const bool inSelection = draggable && draggable->IsInSelection();
    const float delta = Engine::Time::DeltaTime();
    for (std::size_t i = 0; i < _personalAnimationStates.size(); ++i) {
        PersonalActorAnimationState& personal = _personalAnimationStates[i];
        const ActorAnimation* animation = personal.SourceAnimation.Get();
        if (!animation) continue;
        if ((grabbed && !animation->ProgressWhileGrabbed) || (inSelection && !animation->ProgressWhileInSelection))
            continue;
        const std::int32_t track = animation->AnimationTrackIndex;
        // Checked before the subtraction, so the wait drawn at clip start counts only from the
        // clip's end: a 2 second clip with a drawn wait of 5 is due again after about 7 seconds.
        // When two states on one track are due in the same frame, the earlier in the list plays.
        if (OwnsRunningAnimation(track)) continue;
        personal.WaitTime -= delta;
        if (personal.WaitTime > 0) continue;
        // Another animation owns the track: the wait stays spent and the check repeats.
        if (state->GetCurrent(track)) continue;
        const Engine::Animation* clip = state->Data().FindAnimation(animation->AnimationAsset);
        Engine::TrackEntry* entry = clip ? state->SetAnimation(track, *clip, false) : nullptr;
        if (!entry) {
            Engine::Debug::LogWarning("[ActorAnimationBehaviour] " + GetGameObject()->GetName() +
                                      " cannot play \"" + animation->AnimationAsset + "\" on track " +
                                      std::to_string(track));
            // Drawing a new wait puts off the next attempt, and its warning, until that wait is
            // spent.
            ReturnAnimationToWaitingState(i);
            continue;
        }
        // Either way the clip is given an end, because an entry left on the track would hold back
        // the listed animations that use it.
        if (animation->EmptyMixTime > 0)
            state->AddEmptyAnimation(track, animation->EmptyMixTime, 0);
        else
            entry->SetTrackEnd(clip->duration);
        ownRunningAnimations.push_back(track);
        Engine::StartRoutine(this, ClearOwnStateAfterTime(this, track, clip->duration));
        ReturnAnimationToWaitingState(i);
    }
}

void ActorAnimationBehaviour::OnDisable() {
    // Deactivating the object stops the routines that would free these tracks.
    ownRunningAnimations.clear();
}

std::int32_t ActorAnimationBehaviour::GetNthFibonacciNumber(std::int32_t n) {
    if (n <= 0) return 1;
    // Saturates: counters far past any wait a child could see stay finite.
    std::int64_t previous = 1;
    std::int64_t current = 2;
    // For n = 4 the pairs run (1, 2), (2, 3), (3, 5), (5, 8), giving 8. The loop ends at the first
    // value that reaches the int maximum, which still fits in 64 bits and is cut down on return.
    for (std::int32_t i = 1; i < n && current < std::numeric_limits<std::int32_t>::max(); ++i) {
        const std::int64_t next = previous + current;
        previous = current;
        current = next;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(current, std::numeric_limits<std::int32_t>::max()));
}

void ActorAnimationBehaviour::ReturnAnimationToWaitingState(std::size_t stateIndex) {
    PersonalActorAnimationState& personal = _personalAnimationStates[stateIndex];
    const ActorAnimation* animation = personal.SourceAnimation.Get();
    if (!animation) return;
    switch (animation->FrequencyType) {
    case ActorAnimationFrequencyType::MinAndMaxRandom:
        personal.WaitTime = Engine::Random::Range(animation->FrequencyFirstArgument, animation->FrequencySecondArgument);
        return;
    case ActorAnimationFrequencyType::FibonacciRange: {
        const auto found = _timeArguments.find(stateIndex);
        // The counter starts at 2 and rises by one per draw until it passes the second argument,
        // then restarts at the first. With arguments 1 and 4 it runs 2, 3, 4, 1, 2, so the waits
        // are 3, 5, 8, 2, 3 seconds.
        std::int32_t n = found == _timeArguments.end() ? 2 : found->second + 1;
        if (static_cast<float>(n) > animation->FrequencySecondArgument) n = CounterOf(animation->FrequencyFirstArgument);
        _timeArguments[stateIndex] = n;
        personal.WaitTime = static_cast<float>(GetNthFibonacciNumber(n));
        return;
    }
    }
    Engine::Debug::LogError("[ActorAnimationBehaviour] Unhandled ActorAnimationFrequencyType " +
                            std::to_string(static_cast<std::int32_t>(animation->FrequencyType)));
    personal.WaitTime = 0;
}

bool ActorAnimationBehaviour::OwnsRunningAnimation(std::int32_t track) const {
    return std::find(ownRunningAnimations.begin(), ownRunningAnimations.end(), track) != ownRunningAnimations.end();
}

Engine::Routine ActorAnimationBehaviour::ClearOwnStateAfterTime(Engine::Weak<ActorAnimationBehaviour> self,
                                                               std::int32_t track, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The behaviour may have been destroyed during the wait, so the weak reference is resolved
    // only now.
    ActorAnimationBehaviour* behaviour = self.Get();
    if (!behaviour) co_return;
    auto& running = behaviour->ownRunningAnimations;
    // OnDisable may have emptied the list meanwhile, so a missing track is no error.
    if (const auto found = std::find(running.begin(), running.end(), track); found != running.end()) running.erase(found);
}

} // namespace Veltra
