#pragma once

// Engine-internal: the default microphone's sound, mono, gathered on the sound system's thread
// for the main thread to take.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::internal {

class MicrophoneStream {
public:
    MicrophoneStream() = default;
    ~MicrophoneStream();
    MicrophoneStream(const MicrophoneStream&) = delete;
    MicrophoneStream& operator=(const MicrophoneStream&) = delete;

    // False with `error` when there is no sound system or no microphone to open.
    bool Open(int sampleRate, std::string& error);
    bool IsOpen() const { return _device != 0; }
    // Exactly `count` samples into `out`: what the microphone gave, silence where it gave less.
    void Take(float* out, std::size_t count);

private:
    static void Gathered(void* self, std::uint8_t* bytes, int length);

    std::uint32_t _device = 0;
    bool _audioStarted = false;
    std::size_t _latest = 0; // most samples kept: older ones are dropped, so the sound never lags
    std::size_t _prime = 0;  // held back before the first take, so that late deliveries do not gap
    bool _primed = false;
    std::mutex _mutex;
    std::vector<float> _samples;
};

} // namespace Engine::internal
