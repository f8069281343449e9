#pragma once

#include "engine/math/color.h"
#include "engine/render/texture.h"

#include <vector>

namespace Engine {

// A picture a camera draws into instead of the screen: its size, depth buffer and the pixels
// its cameras drew last.
class RenderTexture : public AssetType<RenderTexture, Texture> {
public:
    // depth: bits of the depth buffer (0, 16, 24 or 32).
    RenderTexture(int width, int height, int depth = 24);
    RenderTexture(const RenderTexture& other) = default;

    int Depth() const { return _depth; }
    bool Create();
    void Release() { _created = false; }
    bool IsCreated() const { return _created; }
    // Width() x Height(), rows from the bottom; empty until a camera has drawn into it.
    const std::vector<Color32>& Pixels() const { return _pixels; }
    // Engine-internal: the buffer a drawer fills, sized and marked changed.
    std::vector<Color32>& PixelsToFill();

private:
    int _depth = 24;
    bool _created = false;
    std::vector<Color32> _pixels;
};

} // namespace Engine
