#include "engine/video/video_clip.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cmath>

namespace Engine {

VideoClip::VideoClip(double seconds, double framesPerSecond) {
    if (!(seconds >= 0) || !std::isfinite(seconds) || !(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) {
        Debug::LogError(format("[VideoClip] a clip needs a length of 0 s or more and a positive frame rate (got {} s at {} fps)",
                               seconds, framesPerSecond));
        return;
    }
    _length = seconds;
    _frameRate = framesPerSecond;
    _frameCount = static_cast<std::uint64_t>(std::llround(seconds * framesPerSecond));
}

} // namespace Engine
