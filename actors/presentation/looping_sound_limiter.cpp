/*
 * Gives each newly playing clip a time budget, counts it down by frame time and stops the source
 * when it runs out.
 */
#include "actors/presentation/looping_sound_limiter.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

namespace Veltra {

void LoopingSoundLimiter::OnUpdate() {
    Engine::AudioSource* source = audioSource.Get();
    if (playLimit <= 0 || !source) return;
    Engine::AudioClip* clip = source->GetClip();
    if (source->IsPlaying() && clip && clip != currentAudioClip.Get()) {
        currentAudioClip = clip;
        // A 2 second clip with a limit of 3 gets 6 seconds.
        playDurationRemaining = clip->Length() * static_cast<float>(playLimit);
    }
    // A spent budget stays at or below 0, so the stop and the event happen once per budget.
    if (playDurationRemaining <= 0) return;
    playDurationRemaining -= Engine::Time::DeltaTime();
    if (playDurationRemaining > 0) return;
    source->Stop();
    onStoppedAudio.Invoke();
}

} // namespace Veltra
