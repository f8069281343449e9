/*
 * Keeps the playback state of a source: the playhead of its own clip, a list of one-shot voices
 * and one pause flag for both. Play and PlayOneShot put the source on the mixer's list; the mixer,
 * as a friend, then moves the playheads and drops the source once nothing is left to play. Stop
 * takes it off at once.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/audio_mixer.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace Engine {

AudioSource::~AudioSource() {
    if (auto* mixer = internal::AudioMixer::TryGet()) mixer->RemoveSource(this);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioClip* AudioSource::GetClip() const { return _clip.Get(); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    // One-shots are left alone, so the source stays on the mixer's list; if nothing else plays,
    // the next mix takes it off.
    _playing = false;
    _paused = false;
    _time = 0;
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Debug::LogError(format("[AudioSource] a volume of NaN is refused on {}", OwnerName()));
        return;
    }
    _volume = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        Debug::LogError(format("[AudioSource] a pitch of NaN is refused on {}", OwnerName()));
        return;
    }
    _pitch = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!std::isnan(blend)) _spatialBlend = Mathf::Clamp01(blend);
}

void AudioSource::Play() {
    AudioClip* clip = _clip.Get();
    if (!clip) {
        Debug::LogWarning(format("[AudioSource] Play on {} without a clip", OwnerName()));
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(format("[AudioSource] cannot play a disabled source on {}", OwnerName()));
        return;
    }
    _playing = true;
    _paused = false;
    // Backward playback has to begin at the end, 2.0 for a two-second clip; from 0 the first step
    // would already end a clip that does not loop.
    _time = _pitch < 0 ? clip->Length() : 0.0;
    EnsureMixing();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || clip->IsDestroyed()) {
        Debug::LogWarning(format("[AudioSource] PlayOneShot on {} without a clip", OwnerName()));
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(format("[AudioSource] cannot play a disabled source on {}", OwnerName()));
        return;
    }
    if (std::isnan(volumeScale)) volumeScale = 0.0f;
    _oneShots.push_back(Voice{clip, _pitch < 0 ? clip->Length() : 0.0, Mathf::Clamp01(volumeScale)});
    EnsureMixing();
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
    _oneShots.clear();
    if (auto* mixer = internal::AudioMixer::TryGet()) mixer->RemoveSource(this);
}

void AudioSource::Pause() {
    // With nothing to pause the flag stays clear, so that a later one-shot is not held silent.
    if (_playing || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

bool AudioSource::IsPlaying() const {
    if (_paused) return false;
    // A handle without a clip does not count, even before the next mix clears the flag.
    if (_playing && _clip) return true;
    for (const Voice& voice : _oneShots)
        if (voice.clip) return true;
    return false;
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    AudioClip* clip = _clip.Get();
    // Without a clip the range is 0 to 0; with one of 2.5 seconds, a request for 10 lands on 2.5.
    const double length = clip ? clip->Length() : 0.0;
    _time = Mathf::Clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::EnsureMixing() { internal::AudioMixer::Get().AddSource(this); }

const char* AudioSource::OwnerName() const {
    return GetGameObject() ? GetGameObject()->GetName().c_str() : "(no object)";
}

} // namespace Engine
