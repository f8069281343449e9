#pragma once

#include "engine/render/texture.h"

namespace Engine {

// A picture a camera draws into instead of the screen, kept as its size and depth buffer.
class RenderTexture : public AssetType<RenderTexture, Texture> {
public:
    // depth: bits of the depth buffer (0, 16, 24 or 32).
    RenderTexture(int width, int height, int depth = 24);
    RenderTexture(const RenderTexture& other) = default;

    int Depth() const { return _depth; }
    bool Create();
    void Release() { _created = false; }
    bool IsCreated() const { return _created; }

private:
    int _depth = 24;
    bool _created = false;
};

} // namespace Engine
