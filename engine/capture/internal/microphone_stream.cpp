/*
 * Records the default microphone as mono floats. SDL calls Gathered on its audio thread to append
 * what arrives, while Take removes samples from the front for the caller, and the mutex guards the
 * buffer between them.
 */
#include "engine/capture/internal/microphone_stream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine::internal {

MicrophoneStream::~MicrophoneStream() {
    // Closing ends the callbacks, which use this object's buffer and mutex, so it has to happen
    // before those are destroyed.
    if (_device) SDL_CloseAudioDevice(_device);
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MicrophoneStream::Open(int sampleRate, std::string& error) {
    if (_device) return true;
    if (!_audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        _audioStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &MicrophoneStream::Gathered;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // At 48000 Hz these are 12000 and 4800 samples; both are set before the device opens, so the
    // callback finds them ready.
    _latest = static_cast<std::size_t>(sampleRate) / 4;
    _prime = static_cast<std::size_t>(sampleRate) / 10;
    _samples.reserve(_latest * 2);
    // SDL converts whatever the device gives to the format asked for.
    _device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &got, 0);
    if (_device == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void MicrophoneStream::Gathered(void* self, std::uint8_t* bytes, int length) {
    auto& stream = *static_cast<MicrophoneStream*>(self);
    const auto* samples = reinterpret_cast<const float*>(bytes);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
    std::lock_guard lock(stream._mutex);
    stream._samples.insert(stream._samples.end(), samples, samples + count);
    // At 48000 Hz the buffer may grow to 24000 samples before it is cut to the newest 12000, so
    // the erase does not run on each call.
    if (stream._samples.size() > stream._latest * 2)
        stream._samples.erase(stream._samples.begin(),
                              stream._samples.end() - static_cast<std::ptrdiff_t>(stream._latest));
}

void MicrophoneStream::Take(float* out, std::size_t count) {
    std::size_t taken = 0;
    {
        std::lock_guard lock(_mutex);
        if (!_primed && _samples.size() < _prime) {
            std::fill(out, out + count, 0.0f);
            return;
        }
        // From here on Take no longer waits for `_prime` samples; a shortfall is filled with
        // silence below.
        _primed = true;
        taken = std::min(count, _samples.size());
        std::memcpy(out, _samples.data(), taken * sizeof(float));
        _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    std::fill(out + taken, out + count, 0.0f);
}

} // namespace Engine::internal
