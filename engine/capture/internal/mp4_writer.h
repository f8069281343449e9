#pragma once

// Engine-internal: writes an MP4 file of H.264 video (MPEG-4 video where the H.264 encoder is
// missing) and mono AAC sound. Only this file pair includes FFmpeg. Not thread-safe: after Open
// one thread at a time may use it.

#include "engine/math/color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine::internal {

struct Mp4Format {
    int width = 0;        // even, pixels
    int height = 0;       // even, pixels
    int frameRate = 30;   // pictures per second
    int sampleRate = 48000;
};

class Mp4Writer {
public:
    Mp4Writer();
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Whether this machine's libraries have the encoders; false with `error` naming what is missing.
    static bool CanEncode(std::string& error);

    bool Open(const std::string& path, const Mp4Format& format, std::string& error);
    // A picture of any size, stretched to the video's: RGBA rows from the bottom up. It shows from
    // frame `index` (counted at the frame rate) until the next picture.
    bool WriteVideo(const Color32* pixels, int width, int height, std::int64_t index, std::string& error);
    // The last picture again, from frame `index` on.
    bool RepeatVideo(std::int64_t index, std::string& error);
    // Mono samples in -1..1, following those written before.
    bool WriteAudio(const float* samples, std::size_t count, std::string& error);
    // Flushes the encoders and completes the file; nothing may be written afterwards.
    bool Finish(std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::internal
