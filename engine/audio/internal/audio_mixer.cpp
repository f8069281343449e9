/*
 * Mixes the playing sources into one stereo block at the end of each frame. Mix turns elapsed time
 * into a frame count, adds each unpaused source from its current playhead, then moves the
 * playheads by the whole elapsed time and drops what has ended. The block goes to the taps and to
 * the device if one is open. Sources, listeners and taps are held as plain pointers, so each must
 * be removed before it is destroyed.
 */
#include "engine/audio/internal/audio_mixer.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/internal/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace Engine::internal {

namespace {

// Moves a playhead by `delta` seconds; false once a sound that does not loop has ended.
bool Advance(double& time, double delta, double length, bool loop) {
    // The negated test also catches a NaN length, and it keeps a zero length away from the fmod
    // below.
    if (!(length > 0)) return false;
    time += delta;
    if (time >= 0 && time < length) return true;
    if (!loop) return false;
    // In a two-second loop 5.5 wraps to 1.5; going backwards, -0.5 stays negative in fmod and
    // becomes 1.5 by adding the length.
    time = std::fmod(time, length);
    if (time < 0) time += length;
    return true;
}

// Adds `frames` frames of `clip` from `time` on, `step` seconds of the clip per frame.
void AddClip(const AudioClip& clip, double time, double step, bool loop, float gain, float* out, int frames) {
    const int clipFrames = clip.Samples();
    if (clipFrames == 0 || gain == 0.0f) return;
    const double frequency = clip.Frequency();
    const double length = clip.Length();
    const int channels = clip.Channels();
    const float* data = clip.Data().data();
    // Mono feeds both sides from channel 0; channels past the second are not heard.
    const int right = channels > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i) {
        const double position = time * frequency;
        int index = static_cast<int>(std::floor(position));
        const float fraction = static_cast<float>(position - index);
        // A clip started backwards has its playhead at the very end, so position 88200 in a clip
        // of 88200 frames is pulled back to the last frame, 88199.
        index = std::clamp(index, 0, clipFrames - 1);
        int next = index + 1;
        if (next >= clipFrames) next = loop ? 0 : index;
        const float* a = data + static_cast<std::ptrdiff_t>(index) * channels;
        const float* b = data + static_cast<std::ptrdiff_t>(next) * channels;
        out[2 * i] += gain * (a[0] + (b[0] - a[0]) * fraction);
        out[2 * i + 1] += gain * (a[right] + (b[right] - a[right]) * fraction);
        // `time` is a copy; the source's own playhead is moved once per frame by Mix.
        if (!Advance(time, step, length, loop)) return;
    }
}

} // namespace

AudioMixer::AudioMixer() {
    lastMix.reserve(static_cast<std::size_t>(kMaxFramesPerMix) * Audio::kChannels);
    Runtime::Current().AddSystem(this);
}

AudioMixer::~AudioMixer() {
    CloseDevice();
    // A source that outlives the mixer must not keep its index, or AddSource on a later mixer
    // would take it for listed and ignore it.
    for (AudioSource* source : _sources)
        if (source) source->_mixerIndex = -1;
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
}

void AudioMixer::RunStage(FrameStage stage) {
    if (stage == FrameStage::EndOfFrame) Mix(Time::UnscaledDeltaTime());
}

void AudioMixer::AddSource(AudioSource* source) {
    if (source->_mixerIndex >= 0) return;
    source->_mixerIndex = static_cast<std::int32_t>(_sources.size());
    _sources.push_back(source);
}

void AudioMixer::RemoveSource(AudioSource* source) {
    const std::int32_t index = source->_mixerIndex;
    if (index < 0) return;
    // The slot is emptied, not erased, because Mix calls this while walking the list and the other
    // sources' indices must stay true.
    _sources[static_cast<std::size_t>(index)] = nullptr;
    source->_mixerIndex = -1;
    _sourcesDirty = true;
}

void AudioMixer::AddListener(AudioListener* listener) {
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) return;
    _listeners.push_back(listener);
    if (_listeners.size() == 2)
        Debug::LogWarning("[AudioListener] more than one audio listener is enabled; a scene should have exactly one");
}

void AudioMixer::RemoveListener(AudioListener* listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

void AudioMixer::AddTap(AudioTap* tap) {
    if (tap && std::find(_taps.begin(), _taps.end(), tap) == _taps.end()) _taps.push_back(tap);
}

void AudioMixer::RemoveTap(AudioTap* tap) { std::erase(_taps, tap); }

bool AudioMixer::OpenDevice() {
    if (!_device) _device = OpenAudioDevice(Audio::kSampleRate, Audio::kChannels);
    return _device != nullptr;
}

void AudioMixer::CloseDevice() {
    CloseAudioDevice(_device);
    _device = nullptr;
}

void AudioMixer::Mix(double seconds) {
    if (!(seconds >= 0)) seconds = 0;
    // The fraction carries over: two frames of 0.0101 s need 484.8 each, giving 484 with 0.8 kept,
    // then 485 with 0.6 kept.
    const double exact = seconds * Audio::kSampleRate + _frameRemainder;
    const int frames = static_cast<int>(std::min<double>(std::floor(exact), kMaxFramesPerMix));
    // At the cap, about 0.34 s of sound, the excess is dropped instead of piling onto the next
    // mix.
    _frameRemainder = frames < kMaxFramesPerMix ? exact - frames : 0.0;
    lastMix.resize(static_cast<std::size_t>(frames) * Audio::kChannels); // within the reserve
    std::fill(lastMix.begin(), lastMix.end(), 0.0f);
    const float heard = _listeners.empty() ? 0.0f : listenerVolume;
    // Sounds nobody can hear (no device, no drawn frames, no recording) still play on in time, unmixed.
    const bool mixes = _device || FramesArePresented() || HasTaps();

    const std::size_t count = _sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        AudioSource* source = _sources[i];
        if (!source || source->_paused) continue;
        if (mixes) MixSource(*source, heard, frames);
        const double delta = seconds * source->_pitch;
        if (source->_playing) {
            AudioClip* clip = source->_clip.Get();
            if (!clip || !Advance(source->_time, delta, clip->Length(), source->_loop)) {
                source->_playing = false;
                source->_time = 0;
            }
        }
        // The predicate also moves each voice; erase_if calls it once per element, so no voice
        // advances twice.
        std::erase_if(source->_oneShots, [delta](AudioSource::Voice& voice) {
            AudioClip* clip = voice.clip.Get();
            return !clip || !Advance(voice.time, delta, clip->Length(), false);
        });
        if (!source->_playing && source->_oneShots.empty()) RemoveSource(source);
    }
    if (_sourcesDirty) {
        // Compacting keeps the order and renumbers: of A, null, C the last moves from index 2 to
        // 1.
        std::size_t out = 0;
        for (AudioSource* source : _sources) {
            if (!source) continue;
            source->_mixerIndex = static_cast<std::int32_t>(out);
            _sources[out++] = source;
        }
        _sources.resize(out);
        _sourcesDirty = false;
    }
    // Mixed must not add or remove taps, as this loop walks the list itself.
    for (AudioTap* tap : _taps) tap->Mixed(lastMix);
    if (_device) QueueAudio(_device, lastMix.data(), frames);
}

void AudioMixer::MixSource(AudioSource& source, float heard, int frames) {
    const float gain = source._mute ? 0.0f : source._volume * heard;
    if (gain == 0.0f || frames == 0) return;
    // Seconds of clip per output frame; at pitch 1 a 44100 Hz clip moves 0.91875 of its own frames
    // for each one mixed.
    const double step = static_cast<double>(source._pitch) / Audio::kSampleRate;
    float* out = lastMix.data();
    if (source._playing)
        if (AudioClip* clip = source._clip.Get()) AddClip(*clip, source._time, step, source._loop, gain, out, frames);
    for (const AudioSource::Voice& voice : source._oneShots)
        if (AudioClip* clip = voice.clip.Get())
            AddClip(*clip, voice.time, step, false, gain * voice.volumeScale, out, frames);
}

} // namespace Engine::internal
