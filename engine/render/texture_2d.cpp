#include "engine/render/texture_2d.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

Texture2D::Texture2D(int width, int height) { SetSize(width, height, "Texture2D"); }

Texture2D* Texture2D::Load(std::string_view path) {
    auto texture = std::make_unique<Texture2D>();
    if (!texture->LoadFromFile(path)) return nullptr;
    texture->SetName(std::filesystem::path(path).stem().string());
    return static_cast<Texture2D*>(Assets::Adopt(std::move(texture)));
}

bool Texture2D::LoadFromFile(std::string_view path) {
    const std::string file(path);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!loaded) {
        Debug::LogError(format("[Texture2D] could not read picture '{}': {}", file, IMG_GetError()));
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        Debug::LogError(format("[Texture2D] could not convert picture '{}': {}", file, SDL_GetError()));
        return false;
    }
    const int width = rgba->w, height = rgba->h;
    if (width > MaxSize || height > MaxSize) {
        Debug::LogError(format("[Texture2D] picture '{}' is {} x {}, larger than {}", file, width, height, MaxSize));
        return false;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_LockSurface(rgba.get()) != 0) {
        Debug::LogError(format("[Texture2D] could not read picture '{}': {}", file, SDL_GetError()));
        return false;
    }
    // Files run top-down; textures bottom-up.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width)],
                    bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch, static_cast<std::size_t>(width) * 4);
    SDL_UnlockSurface(rgba.get());
    SetSize(width, height, "Texture2D");
    _pixels = std::move(pixels);
    return true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (_pixels.empty()) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        Debug::LogError(format("[Texture2D] pixel ({}, {}) is outside the {} x {} texture '{}'", x, y, Width(), Height(),
                               GetName()));
        return;
    }
    EnsurePixels();
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)] = color;
}

bool Texture2D::SetPixels(std::vector<Color32> pixels) {
    const std::size_t expected = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    if (pixels.size() != expected) {
        Debug::LogError(format("[Texture2D] {} pixels given for the {} x {} texture '{}'", pixels.size(), Width(),
                               Height(), GetName()));
        return false;
    }
    _pixels = std::move(pixels);
    Touch();
    return true;
}

void Texture2D::Fill(Color32 color) {
    EnsurePixels();
    std::fill(_pixels.begin(), _pixels.end(), color);
    Touch();
}

void Texture2D::EnsurePixels() {
    if (_pixels.empty())
        _pixels.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), Color32(0, 0, 0, 0));
}

} // namespace Engine
