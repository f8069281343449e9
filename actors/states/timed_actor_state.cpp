/*
 * Counts up from zero, or from a loaded value, and asks the machine to change state in the update
 * that crosses the cooldown. Load writes to the running count when this is the machine's current
 * state and to a pending one otherwise; Enter consumes the pending one, so it serves a single
 * entry. The entry sound's handle is kept so that Exit can give it back.
 */
#include "actors/states/timed_actor_state.h"

#include "core/time/time_utils.h"
#include "flow/save/storage_chunk.h"

#include <cmath>

namespace Veltra {

namespace {

constexpr const char* kCurrentTime = "current_time";

Engine::Promise<void> Done() {
    Engine::Promise<void> done;
    done.Resolve();
    return done;
}

} // namespace

bool TimedActorState::IsCurrent() const {
    const ActorStateMachine* machine = Parent();
    return machine && machine->CurrentState() == this;
}

void TimedActorState::Enter() {
    ActorState::Enter();
    _currentTime = _pendingTime.value_or(0);
    _pendingTime.reset();
    enterSoundSource = {};
    if (SoundSet* entered = _stateEnteredSound.Get()) enterSoundSource = SoundManager::PlaySound(entered);
}

void TimedActorState::Exit(bool forceExit) {
    if (enterSoundSource) SoundManager::ReturnAudioSource(enterSoundSource);
    enterSoundSource = {};
    ActorState::Exit(forceExit);
}

void TimedActorState::Update() {
    ActorState::Update();
    // Stops the count once the cooldown is reached, so the change isn't requested again on later
    // updates. With a cooldown of 1 and steps of 0.4 the count runs 0.4, 0.8, 1.2, and the third
    // update requests the change.
    if (_currentTime >= _changeCooldown) return;
    _currentTime += TimeUtils::GetDeltaTime(_timeScaleType);
    if (_currentTime < _changeCooldown) return;
    if (ActorStateMachine* machine = Parent()) machine->ChangeState(std::string_view(_changeStateID.Value()));
    if (SoundSet* finished = _stateFinishedSounds.Get()) SoundManager::PlaySound(finished);
}

Engine::Promise<void> TimedActorState::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component*,
                                            Quillfen::OvistatContext) {
    // Only the current state's count means anything; another's would be taken by a later entry.
    if (parentChunk) parentChunk->SetFloat(kCurrentTime, IsCurrent() ? _currentTime : 0.0f);
    return Done();
}

Engine::Promise<void> TimedActorState::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component*,
                                            Quillfen::OvistatContext) {
    if (!parentChunk || !parentChunk->HasKey(kCurrentTime)) return Done();
    float saved = _currentTime;
    try {
        saved = parentChunk->GetFloat(kCurrentTime);
    } catch (const std::exception&) {
        // A value of another kind costs only the countdown.
        return Done();
    }
    // NaN fails both comparisons in Update, which would request the change on every update; -5
    // would add five seconds to the wait.
    if (!std::isfinite(saved) || saved < 0) saved = 0;
    if (IsCurrent())
        _currentTime = saved;
    else
        _pendingTime = saved;
    return Done();
}

} // namespace Veltra
