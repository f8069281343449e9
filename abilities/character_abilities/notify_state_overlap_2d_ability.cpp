/*
 * Passes overlaps on to actor states every frame and keeps a sound in step with them. Notify loops
 * over Step, which tells the owner's state first and then the state of each overlapped actor, and
 * afterwards starts or ends the sound by comparing shouldPlaySound, rebuilt each frame, with
 * isSoundPlaying, which lasts between frames. The play-once sound runs in a routine of its own,
 * guarded by _playingOnce. AbilityCanceled ends whichever sound is still running and resets the
 * flags.
 */
#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"

#include "abilities/states/i_notify_overlap_state.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_set.h"

#include <algorithm>

namespace Veltra {

namespace {

// The actor's current state when it takes part in the overlap protocol and its id passes.
INotifyOverlapState* NotifiedState(const Actor* actor, const std::vector<Engine::StringReference>& filter) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    // A null state fails this cast as well, so past the next line current can be used without a
    // check.
    auto* notified = dynamic_cast<INotifyOverlapState*>(current);
    if (!notified) return nullptr;
    if (filter.empty()) return notified;
    const bool listed = std::any_of(filter.begin(), filter.end(), [current](const Engine::StringReference& id) {
        return id.Value() == current->ID();
    });
    return listed ? notified : nullptr;
}

} // namespace

Engine::Routine NotifyStateOverlap2DAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>,
                                                              CharacterAbilityArgs args) {
    return Notify(this, std::move(args));
}

Engine::Routine NotifyStateOverlap2DAbility::Notify(Engine::Weak<NotifyStateOverlap2DAbility> self,
                                                    CharacterAbilityArgs args) {
    // A play left from a run that was stopped from outside ended with it.
    if (self) self->_playingOnce = false;
    while (self) {
        self->Step(args);
        co_await Engine::NextFrame();
    }
}

void NotifyStateOverlap2DAbility::Step(const CharacterAbilityArgs& args) {
    shouldPlaySound = false;
    // A collider is required here even when overlapType is Rigidbody; without one no state is
    // notified in this frame.
    if (!GetOverlapCollider()) return;
    Engine::Weak<NotifyStateOverlap2DAbility> self = this;
    // The states may move things, which changes the reused list: walk a copy.
    const std::vector<Engine::Weak<Base2DActor>> overlapped = GetOverlappedActors();
    const PlayEffectsDelegate playEffects = [self](AbilityEffectTrigger trigger, Engine::GameObject* go, Actor* target,
                                                   const Tags::TagQuery* query, Actor* owner) {
        return self ? self->PlayEffects(trigger, go, target, query, owner) : 0.0f;
    };
    if (INotifyOverlapState* own = NotifiedState(Owner(), _filterOwnerStates))
        own->NotifyOverlap(this, overlapped, args, playEffects);
    for (const Engine::Weak<Base2DActor>& actor : overlapped) {
        // A notified state may destroy this ability or its owner, so both are checked again before
        // every actor.
        if (!self || !Owner()) return;
        if (!actor) continue;
        // Without onlyPlaySoundOnSuccess, touching an actor is enough for the sound, even if its
        // state is filtered out or does not take part.
        if (!onlyPlaySoundOnSuccess) shouldPlaySound = true;
        INotifyOverlapState* state = NotifiedState(actor.Get(), _filterTargetStates);
        if (!state) continue;
        if (onlyPlaySoundOnSuccess) {
            // The play-once branch leaves shouldPlaySound false, so the looping sound below does
            // not start on top of it.
            if (playSoundOnce)
                StartPlaySoundOnce();
            else
                shouldPlaySound = true;
        }
        state->NotifyOverlappedBy(this, Owner(), playEffects);
    }
    if (!self) return;
    PlaySoundSetHelper* helper = soundSetHelper.Get();
    // The sound starts only on the change from silent to playing. With dontEndSound the flag stays
    // set after the overlap ends, so a later overlap does not start it again until the ability has
    // been cancelled.
    if (shouldPlaySound && helper && !isSoundPlaying) {
        helper->PlaySoundSet(soundToPlay.Get());
        isSoundPlaying = true;
    } else if (!shouldPlaySound && helper && isSoundPlaying && !dontEndSound) {
        helper->EndSoundSet();
        isSoundPlaying = false;
    }
}

void NotifyStateOverlap2DAbility::StartPlaySoundOnce() {
    // One play at a time: a notification every frame would otherwise start a play every frame.
    if (_playingOnce || !soundSetHelper || !soundToPlay) return;
    _playingOnce = true;
    Engine::StartRoutine(this, PlaySoundOnce(this));
}

Engine::Routine NotifyStateOverlap2DAbility::PlaySoundOnce(Engine::Weak<NotifyStateOverlap2DAbility> self) {
    SoundSet* sound = self->soundToPlay.Get();
    self->soundSetHelper->PlaySoundSet(sound);
    const Engine::AudioClip* clip = sound ? sound->GetClip() : nullptr;
    // With no sound or no clip the wait is zero seconds, and the flag is still cleared so that the
    // next notification can play.
    const double seconds = clip ? clip->Length() : 0;
    co_await Engine::WaitSeconds(seconds);
    if (!self) co_return;
    self->_playingOnce = false;
    if (self->soundSetHelper) self->soundSetHelper->EndSoundSet();
}

void NotifyStateOverlap2DAbility::AbilityCanceled() {
    // Cancelling stopped the play-once routine before its end; its sound ends with it.
    const bool wasPlayingOnce = _playingOnce;
    // Left set, this flag would make StartPlaySoundOnce refuse every later play, as the stopped
    // routine can no longer clear it.
    _playingOnce = false;
    if (PlaySoundSetHelper* helper = soundSetHelper.Get()) {
        if ((isSoundPlaying || wasPlayingOnce) && !dontEndSound) helper->EndSoundSet();
    }
    isSoundPlaying = false;
    shouldPlaySound = false;
    Overlap2DBaseAbility::AbilityCanceled();
}

} // namespace Veltra
