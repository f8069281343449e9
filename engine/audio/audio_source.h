#pragma once

#include "engine/core/component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;
namespace internal {
class AudioMixer;
}

// Plays a clip on its object. Playback runs on real time (the time scale does not slow it):
// each frame the playhead moves by the frame time times the pitch, at the end of the frame.
// Without a sound device it plays silently with the same state.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* GetClip() const;
    // Changing the clip stops it.
    void SetClip(AudioClip* clip);
    // 0..1; values outside are clamped, NaN is refused.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Playback speed, -3..3 (clamped); negative plays backwards from the clip's end.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // 0 (flat) .. 1 (placed in the world). Kept for callers; this side view mixes every source flat.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    // Starts the clip whenever the source becomes enabled and active.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // Name of the mix group the sound belongs to; empty for none.
    const std::string& OutputGroup() const { return _outputGroup; }
    void SetOutputGroup(std::string_view group) { _outputGroup = group; }

    // Plays the clip from its start (also after Pause; UnPause resumes instead).
    void Play();
    // Plays `clip` once on top of whatever plays, at Volume() x volumeScale; the playhead of the
    // source's own clip is not touched. Stop ends these too.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused: the clip, or a one-shot sound.
    bool IsPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float GetTime() const { return static_cast<float>(_time); }
    // Moves the playhead; clamped to the clip.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class internal::AudioMixer;

    struct Voice {
        Weak<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
    };

    void EnsureMixing();
    const char* OwnerName() const;

    Weak<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _mute = false;
    bool _playing = false;
    bool _paused = false;
    double _time = 0;
    std::vector<Voice> _oneShots;
    std::string _outputGroup;
    std::int32_t _mixerIndex = -1;
};

} // namespace Engine
