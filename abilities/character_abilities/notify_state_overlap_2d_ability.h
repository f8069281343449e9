#pragma once

// Hands what touches its owner to the actor states themselves, once per frame: the owner's
// current state hears NotifyOverlap with the overlapped set, each overlapped actor's state
// NotifyOverlappedBy with the owner (INotifyOverlapState). The states react, pay and play the
// ability's effects. A sound set plays while something is overlapped (or only while a state
// was notified), or once per notification with `playSoundOnce`: one play at a time, the next
// once the clip has run. Runs until cancelled.

#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "engine/assets/value_reference.h"

#include <vector>

namespace Veltra {

class PlaySoundSetHelper;
class SoundSet;

class NotifyStateOverlap2DAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor; empty: every state.
    std::vector<Engine::StringReference> _filterOwnerStates;
    std::vector<Engine::StringReference> _filterTargetStates;
    bool onlyPlaySoundOnSuccess = false;
    bool playSoundOnce = false;
    Engine::Weak<PlaySoundSetHelper> soundSetHelper;
    Engine::Weak<SoundSet> soundToPlay;
    bool dontEndSound = false;

    bool ShouldPlaySound() const { return shouldPlaySound; }
    bool IsSoundPlaying() const { return isSoundPlaying; }
    bool IsPlayingOnce() const { return _playingOnce; }

    void AbilityCanceled() override;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Notify(Engine::Weak<NotifyStateOverlap2DAbility> self, CharacterAbilityArgs args);
    static Engine::Routine PlaySoundOnce(Engine::Weak<NotifyStateOverlap2DAbility> self);
    void Step(const CharacterAbilityArgs& args);
    void StartPlaySoundOnce();

    bool shouldPlaySound = false;
    bool isSoundPlaying = false;
    // A play-once routine runs; cancelling stops it before its end.
    bool _playingOnce = false;
};

} // namespace Veltra
