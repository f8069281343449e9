/*
 * Opens, feeds and closes an SDL playback device in queue mode. OpenAudioDevice returns a heap
 * object that the caller must hand back to CloseAudioDevice, and QueueAudio pushes a block to SDL
 * or drops it whole when the queue would pass its limit.
 */
#include "engine/audio/internal/audio_device.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <SDL.h>

namespace Engine::internal {

class AudioDevice {
public:
    SDL_AudioDeviceID id = 0;
    Uint32 bytesPerFrame = 0;
    Uint32 maxQueuedBytes = 0;
    bool refused = false;
};

AudioDevice* OpenAudioDevice(int sampleRate, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(format("[Audio] no sound system: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    wanted.callback = nullptr; // frames are queued once per engine frame
    SDL_AudioSpec obtained{};
    // The last 0 allows no changes to the format, so SDL converts and `wanted` holds for the
    // queued data.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        Debug::LogWarning(format("[Audio] no sound device: {}", SDL_GetError()));
        // Balances the successful init above; for an opened device CloseAudioDevice does it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* device = new AudioDevice;
    device->id = id;
    // Stereo floats take 8 bytes a frame, so at 48000 Hz the limit below is 12000 frames, or 96000
    // bytes.
    device->bytesPerFrame = static_cast<Uint32>(sizeof(float) * static_cast<unsigned>(channels));
    // A quarter of a second ahead at most: frames that run faster than real time are dropped
    // rather than heard ever later.
    device->maxQueuedBytes = device->bytesPerFrame * static_cast<Uint32>(sampleRate / 4);
    // SDL opens a device paused, and the queue would not drain without this.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

void CloseAudioDevice(AudioDevice* device) {
    if (!device) return;
    SDL_CloseAudioDevice(device->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete device;
}

void QueueAudio(AudioDevice* device, const float* samples, int frames) {
    if (!device || frames <= 0) return;
    const Uint32 bytes = device->bytesPerFrame * static_cast<Uint32>(frames);
    if (SDL_GetQueuedAudioSize(device->id) + bytes > device->maxQueuedBytes) return;
    if (SDL_QueueAudio(device->id, samples, bytes) != 0 && !device->refused) {
        device->refused = true;
        Debug::LogWarning(format("[Audio] the sound device refused audio: {}", SDL_GetError()));
    }
}

} // namespace Engine::internal
