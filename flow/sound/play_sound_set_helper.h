#pragma once

#include "engine/core/component.h"
#include "flow/sound/sound_manager.h"

namespace Veltra {

class SoundSet;

// Plays sound sets for wired events and visual-script graphs, keeping the last sound it
// started so that it can end it.
class PlaySoundSetHelper : public Engine::Component {
public:
    SoundHandle currentSource;

    // Ends its own sound first when that plays a clip of the same set.
    void PlaySoundSet(SoundSet* soundSet);
    void PlayAmbientSoundSet(SoundSet* ambientSoundSet);
    void EndSoundSet();
};

// The same with one set chosen beforehand.
class PlaySoundSetSpecificSoundSet : public PlaySoundSetHelper {
public:
    Engine::Weak<SoundSet> SoundSetToPullFrom;

    void PlaySoundSet() { PlaySoundSetHelper::PlaySoundSet(SoundSetToPullFrom.Get()); }
    void PlayAmbientSoundSet() { PlaySoundSetHelper::PlayAmbientSoundSet(SoundSetToPullFrom.Get()); }
};

} // namespace Veltra
