/*
 * Checks and stores a texture's size; both outcomes raise the version, since a refused size
 * changes the picture too, to 0 x 0.
 */
#include "engine/render/texture.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Engine {

bool Texture::SetSize(int width, int height, const char* type) {
    if (width < 0 || height < 0 || width > MaxSize || height > MaxSize) {
        Debug::LogError(format("[{}] size {} x {} is outside 0..{}; the texture stays empty", type, width, height, MaxSize));
        _width = _height = 0;
        Touch();
        return false;
    }
    _width = width;
    _height = height;
    Touch();
    return true;
}

} // namespace Engine
