/*
 * Turns a video file into a clip asset. The decoder probes the file first and the asset is created
 * only when that succeeds, so a failed load leaves no half-filled clip behind.
 */
#include "engine/video/video_clip.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/video/internal/video_decoder.h"

#include <filesystem>

namespace Engine {

VideoClip* VideoClip::Load(const std::string& path, std::string_view name) {
    internal::VideoFacts facts;
    std::string error;
    if (!internal::VideoDecoder::Probe(path, facts, error)) {
        Debug::LogError(format("[VideoClip] cannot play '{}': {}", path, error));
        return nullptr;
    }
    // Kept in a local because the string_view below only points into it; "media/intro.mp4" gives
    // "intro".
    const std::string fileName = std::filesystem::path(path).stem().string();
    auto* clip = Assets::Create<VideoClip>(name.empty() ? std::string_view(fileName) : name);
    clip->_path = path;
    clip->_length = facts.length;
    clip->_frameRate = facts.frameRate;
    clip->_frameCount = facts.frameCount;
    clip->_width = facts.width;
    clip->_height = facts.height;
    return clip;
}

} // namespace Engine
