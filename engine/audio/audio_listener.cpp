/*
 * Keeps a listener on the mixer's list while it is enabled; with an empty list the mixer gives
 * every source a gain of 0. The master volume lives in the mixer, so Volume answers 1 without one.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/internal/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace Engine {

AudioListener::~AudioListener() {
    // The mixer holds a plain pointer, so it must go here too; removing an absent listener does
    // nothing.
    if (auto* mixer = internal::AudioMixer::TryGet()) mixer->RemoveListener(this);
}

void AudioListener::OnEnable() { internal::AudioMixer::Get().AddListener(this); }

void AudioListener::OnDisable() {
    if (auto* mixer = internal::AudioMixer::TryGet()) mixer->RemoveListener(this);
}

float AudioListener::Volume() {
    auto* mixer = internal::AudioMixer::TryGet();
    return mixer ? mixer->listenerVolume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Debug::LogError("[AudioListener] a volume of NaN is refused");
        return;
    }
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[AudioListener] no engine runtime");
        return;
    }
    internal::AudioMixer::Get().listenerVolume = Mathf::Clamp01(volume);
}

} // namespace Engine
