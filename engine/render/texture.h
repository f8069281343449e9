#pragma once

#include "engine/assets/asset.h"

#include <cstdint>

namespace Engine {

enum class FilterMode { Point, Bilinear };

// A picture the renderers can draw. Pixel coordinates have their origin at the bottom-left.
class Texture : public Asset {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode GetFilterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode) { _filterMode = mode; }
    // Changes whenever the picture does, so that drawers know to upload it again.
    std::uint64_t Version() const { return _version; }

    // Sizes above this are refused, so a bad size never asks for gigabytes.
    static constexpr int MaxSize = 16384;

protected:
    Texture() = default;
    Texture(const Texture& other) = default;
    // False (and an error naming `type`) for a size outside 0..MaxSize.
    bool SetSize(int width, int height, const char* type);
    void Touch() { ++_version; }

private:
    int _width = 0;
    int _height = 0;
    FilterMode _filterMode = FilterMode::Bilinear;
    std::uint64_t _version = 1;
};

} // namespace Engine
