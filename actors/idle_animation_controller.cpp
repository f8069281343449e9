/*
 * Alternates between two states: waiting out a cooldown and watching a playing idle, with
 * `_idleTrack` telling them apart. OnUpdate starts an idle once the wait is over and ends it when
 * its entry completes, is no longer current or the pause query matches. StopIdle then draws the
 * next random cooldown.
 */
#include "actors/idle_animation_controller.h"

#include "actors/actor.h"
#include "core/tags/tag_query.h"
#include "core/time/time_utils.h"
#include "engine/assets/random.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace Veltra {

void IdleAnimationController::OnCreate() { _actor = GetComponent<Actor>(); }

void IdleAnimationController::OnUpdate() {
    if (_idleTrack) {
        Engine::TrackEntry* entry = PlayingEntry();
        const Tags::TagQuery* pause = _pauseIdleAnimationQuery.Get();
        Actor* actor = _actor.Get();
        const bool paused = pause && actor && pause->Match(actor->GetTagContainer());
        if (!entry || entry->IsComplete() || paused) {
            StopIdle();
            return;
        }
    }
    _currentTime -= TimeUtils::GetDeltaTime(TimeScaleType::Player);
    // The countdown also runs during an idle, which does no harm because StopIdle sets it anew.
    if (_currentTime > 0 || _idleTrack) return;
    StartRandomIdle();
}

Engine::TrackEntry* IdleAnimationController::PlayingEntry() const {
    const Engine::SkeletonAnimation* skeleton = _skeleton.Get();
    const Engine::AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    Engine::TrackEntry* current = state ? state->GetCurrent(IdleTrack) : nullptr;
    // Only the pointers are compared, so a stale `_idleTrack` is not dereferenced.
    return current == _idleTrack ? current : nullptr;
}

void IdleAnimationController::StopIdle() {
    if (Engine::SkeletonAnimation* skeleton = _skeleton.Get())
        if (Engine::AnimationState* state = skeleton->GetAnimationState(); state && PlayingEntry()) state->ClearTrack(IdleTrack);
    _idleTrack = nullptr;
    _currentTime = Engine::Random::Range(_minCooldown, _maxCooldown);
}

void IdleAnimationController::StartRandomIdle() {
    float sum = 0;
    for (const IdleAnimationData& data : _animationData) sum += data.weight;
    // The negated test also refuses a NaN sum, besides an empty list or zero weights.
    if (!(sum > 0)) return;
    Engine::SkeletonAnimation* skeleton = _skeleton.Get();
    Engine::AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    if (!state) return;
    // With weights 1 and 3 the sum is 4: a draw of 2.5 passes the first entry (1 < 2.5) and takes
    // the second (4 >= 2.5).
    const float r = Engine::Random::Range(0.0f, sum);
    float running = 0;
    for (const IdleAnimationData& data : _animationData) {
        running += data.weight;
        if (running >= r) {
            _idleTrack = state->SetAnimation(IdleTrack, data.idleAnim, false);
            return;
        }
    }
}

} // namespace Veltra
