#pragma once

#include <span>

namespace Engine {

// The sound output of the runtime. Sources are mixed every frame whether or not a device is
// open, so a run without one (tests, headless) has the same state as one with.
struct Audio {
    // Opens the system's default sound device, once; false (with a warning) where there is none.
    static bool OpenDevice();
    static void CloseDevice();
    static bool IsDeviceOpen();
    // Frames per second of the mix; the mix is stereo.
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // The last frame's mix, interleaved left/right; empty before the first.
    static std::span<const float> LastMix();
};

} // namespace Engine
