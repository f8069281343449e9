/*
 * Plays sound sets through SoundManager and remembers the latest handle, so a later call can end
 * that sound.
 */
#include "flow/sound/play_sound_set_helper.h"

#include "engine/audio/audio_source.h"
#include "flow/sound/sound_set.h"

namespace Veltra {

void PlaySoundSetHelper::PlaySoundSet(SoundSet* soundSet) {
    if (!soundSet) return;
    // Ending the old copy first keeps it from counting toward the set's limit.
    if (Engine::AudioSource* source = currentSource.Source(); source && soundSet->Contains(source->GetClip()))
        EndSoundSet();
    currentSource = SoundManager::PlaySound(soundSet);
}

void PlaySoundSetHelper::PlayAmbientSoundSet(SoundSet* ambientSoundSet) {
    if (!ambientSoundSet) return;
    const SoundHandle source = SoundManager::PlayAmbientLoopingSound(ambientSoundSet);
    // An equal handle means the track is already running; ending it would silence it.
    if (source == currentSource) return;
    EndSoundSet();
    currentSource = source;
}

void PlaySoundSetHelper::EndSoundSet() {
    if (currentSource) SoundManager::ReturnAudioSource(currentSource);
    currentSource = {};
}

} // namespace Veltra
