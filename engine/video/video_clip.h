#pragma once

#include "engine/assets/asset.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// A video file that content plays: its path and what the file says of itself.
class VideoClip : public AssetType<VideoClip> {
public:
    VideoClip() = default;

    // Reads the file's length, picture size and frame rate and decodes its first picture;
    // missing, damaged, without pictures or too large: logs and gives none. The name defaults
    // to the file's name without its extension.
    static VideoClip* Load(const std::string& path, std::string_view name = {});

    const std::string& OriginalPath() const { return _path; }
    // Seconds.
    double Length() const { return _length; }
    // Pictures per second.
    double FrameRate() const { return _frameRate; }
    // Pictures in the clip.
    std::uint64_t FrameCount() const { return _frameCount; }
    // Pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    std::string _path;
    double _length = 0;
    double _frameRate = 0;
    std::uint64_t _frameCount = 0;
    int _width = 0, _height = 0;
};

} // namespace Engine
