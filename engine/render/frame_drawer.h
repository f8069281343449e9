#pragma once

#include "engine/math/color.h"

#include <memory>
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
    // False, with an error, when the file cannot be written.
    bool SavePng(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width;
    int _height;
};

} // namespace Engine
