/*
 * Holds the size, depth and created flag of a texture that cameras draw into; its pixel buffer
 * gets storage on the first PixelsToFill, not in the constructor or Create.
 */
#include "engine/render/render_texture.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depth) {
    SetSize(width, height, "RenderTexture");
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        Debug::LogError(format("[RenderTexture] a depth buffer of {} bits is not supported; using 24", depth));
        depth = 24;
    }
    _depth = depth;
}

bool RenderTexture::Create() {
    if (Width() <= 0 || Height() <= 0) {
        Debug::LogError(format("[RenderTexture] cannot create '{}' of {} x {}", GetName(), Width(), Height()));
        return false;
    }
    _created = true;
    return true;
}

// Old contents survive when the size has not changed, so a drawer must overwrite every pixel.
std::vector<Color32>& RenderTexture::PixelsToFill() {
    _pixels.resize(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()));
    Touch();
    return _pixels;
}

} // namespace Engine
