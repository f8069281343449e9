#pragma once

#include "engine/assets/asset.h"

#include <cstdint>

namespace Engine {

// A video as content describes it; there is no decoder, so a clip is its timing only.
class VideoClip : public AssetType<VideoClip> {
public:
    VideoClip() = default;
    // seconds >= 0 and framesPerSecond > 0; other values are refused with an error and leave
    // an empty clip (length 0).
    VideoClip(double seconds, double framesPerSecond);

    double Length() const { return _length; }
    double FrameRate() const { return _frameRate; }
    // Whole frames in the clip: the length times the frame rate, rounded.
    std::uint64_t FrameCount() const { return _frameCount; }

private:
    double _length = 0;
    double _frameRate = 30;
    std::uint64_t _frameCount = 0;
};

} // namespace Engine
