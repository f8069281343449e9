#include "engine/render/frame_drawer.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/scene_painter.h"
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace Engine {

struct FrameDrawer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<internal::ScenePainter> painter;

    ~Impl() {
        painter.reset(); // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

FrameDrawer::FrameDrawer(int width, int height) : _impl(std::make_unique<Impl>()), _width(width), _height(height) {
    if (width <= 0 || height <= 0 || width > Texture::MaxSize || height > Texture::MaxSize) {
        Debug::LogError(format("[FrameDrawer] cannot draw into a picture of {} x {} pixels", width, height));
        return;
    }
    _impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_impl->surface) _impl->renderer = SDL_CreateSoftwareRenderer(_impl->surface);
    if (!_impl->renderer) {
        Debug::LogError(format("[FrameDrawer] could not make a {} x {} picture: {}", width, height, SDL_GetError()));
        return;
    }
    _impl->painter = std::make_unique<internal::ScenePainter>(_impl->renderer);
}

FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::IsValid() const { return _impl->painter != nullptr; }

void FrameDrawer::Draw() {
    if (!IsValid()) {
        Debug::LogError(format("[FrameDrawer] nothing to draw into ({} x {})", _width, _height));
        return;
    }
    _impl->painter->Paint(_width, _height);
}

Color32 FrameDrawer::GetPixel(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= _width || y >= _height) return Color32(0, 0, 0, 0);
    SDL_Surface* surface = _impl->surface;
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(_height - 1 - y) * surface->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return Color32(p[0], p[1], p[2], p[3]);
}

void FrameDrawer::ReadPixels(std::vector<Color32>& out) const {
    if (!IsValid()) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    const SDL_Surface* surface = _impl->surface;
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
    for (int row = 0; row < _height; ++row)
        std::memcpy(&out[static_cast<std::size_t>(row) * static_cast<std::size_t>(_width)],
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(_height - 1 - row) * surface->pitch,
                    rowBytes);
}

bool FrameDrawer::SavePng(std::string_view path) const {
    const std::string file(path);
    if (!IsValid()) {
        Debug::LogError(format("[FrameDrawer] no picture to write to '{}'", file));
        return false;
    }
    if (IMG_SavePNG(_impl->surface, file.c_str()) != 0) {
        Debug::LogError(format("[FrameDrawer] could not write '{}': {}", file, IMG_GetError()));
        return false;
    }
    return true;
}

} // namespace Engine
