#pragma once

#include "engine/math/color.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// Draws frames of the current runtime into a picture in memory, with no display needed: what
// the screen's cameras see, stretched to the picture's size. Tests read its pixels; screenshots
// write it out.
class FrameDrawer {
public:
    FrameDrawer(int width, int height);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // False for a picture with no pixels (a zero size) or when the drawer could not be made.
    bool IsValid() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    void Draw();
    // Origin bottom-left; clear outside the picture.
    Color32 GetPixel(int x, int y) const;
    // Every pixel, rows from the bottom up as textures keep them; empty when not valid.
    void ReadPixels(std::vector<Color32>& out) const;
    // The picture as a PNG file's bytes; false, with an error, when not valid or not encoded.
    bool EncodePng(std::vector<std::uint8_t>& png) const;
    // Writes PNG bytes to path, replacing a regular file there whole. False, with an error, when
    // the file cannot be written, or when something other than a regular file is at the path (a
    // folder, a FIFO, a device, a link): it is never written through.
    static bool WritePng(std::string_view path, std::span<const std::uint8_t> png);
    // Both of the above.
    bool SavePng(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width;
    int _height;
};

} // namespace Engine
