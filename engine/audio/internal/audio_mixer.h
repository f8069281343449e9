#pragma once

// Engine-internal: the per-runtime mixer behind AudioSource, AudioListener and Audio.

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {
class AudioListener;
}

namespace Engine::internal {

class AudioDevice;

// Hears every frame's mix as it is made (the screen recorder's sound track).
class AudioTap {
public:
    // Interleaved left/right frames at Audio::kSampleRate; only for the length of the call.
    virtual void Mixed(std::span<const float> mix) = 0;

protected:
    ~AudioTap() = default;
};

class AudioMixer final : public RuntimeService, public EngineSystem {
public:
    // Longest stretch one frame mixes; a longer frame advances the playheads all the same.
    static constexpr int kMaxFramesPerMix = 16384;

    AudioMixer();
    ~AudioMixer() override;

    static AudioMixer& Get() { return Runtime::Service<AudioMixer>(); }
    static AudioMixer* TryGet() { return Runtime::TryService<AudioMixer>(); }

    // At the end of the frame, so that everything the frame changed is heard.
    void RunStage(FrameStage stage) override;
    int Order() const override { return 2000; }

    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    bool OpenDevice();
    void CloseDevice();
    bool IsDeviceOpen() const { return _device != nullptr; }
    // A tap hears each mix until removed; it must be removed before it goes.
    void AddTap(AudioTap* tap);
    void RemoveTap(AudioTap* tap);
    bool HasTaps() const { return !_taps.empty(); }

    float listenerVolume = 1.0f;
    std::vector<float> lastMix;

private:
    void Mix(double seconds);
    void MixSource(AudioSource& source, float heard, int frames);

    std::vector<AudioSource*> _sources; // in the order they began playing; removed ones are null
    bool _sourcesDirty = false;
    std::vector<AudioListener*> _listeners;
    double _frameRemainder = 0;
    AudioDevice* _device = nullptr;
    std::vector<AudioTap*> _taps;
};

} // namespace Engine::internal
