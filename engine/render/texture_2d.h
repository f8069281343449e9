#pragma once

#include "engine/math/color.h"
#include "engine/render/texture.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

// A picture in memory: RGBA bytes, rows from the bottom up. A texture made in code has no
// pixels until some are set; drawn without pixels it shows as a plain colour.
class Texture2D : public AssetType<Texture2D, Texture> {
public:
    // Far above any picture file the game reads; a larger file is refused unread.
    static constexpr std::size_t MaxFileSize = std::size_t{256} << 20;

    explicit Texture2D(int width = 0, int height = 0);
    Texture2D(const Texture2D& other) = default;

    // A texture from a picture file (PNG and the other formats the image loader reads), kept
    // in the runtime's assets and named after the file; none, and an error, when it cannot be read.
    static Texture2D* Load(std::string_view path);
    // Replaces size and pixels with the file's; false (the texture unchanged) when it cannot be read.
    bool LoadFromFile(std::string_view path);
    // New size and pixels at once (width * height of them, rows from the bottom up); false,
    // with an error and the texture unchanged, when they do not fit.
    bool Reinitialize(int width, int height, std::vector<Color32> pixels);

    bool HasPixels() const { return !_pixels.empty(); }
    const std::vector<Color32>& Pixels() const { return _pixels; }
    // Coordinates are clamped to the picture; clear without pixels.
    Color32 GetPixel(int x, int y) const;
    // Outside the picture: an error and nothing changes. The first pixel set makes the rest clear.
    void SetPixel(int x, int y, Color32 color);
    // Exactly Width() * Height() pixels, rows from the bottom up.
    bool SetPixels(std::vector<Color32> pixels);
    void Fill(Color32 color);
    // Marks the picture changed after SetPixel calls.
    void Apply() { Touch(); }

private:
    void EnsurePixels();
    std::vector<Color32> _pixels;
};

} // namespace Engine
