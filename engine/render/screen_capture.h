#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Texture2D;

struct ScreenCapture {
    // Writes the screen as it was last drawn to a PNG file of the screen's size; works
    // headless too. False, with an error, when the screen has no pixels or the file fails.
    static bool CaptureScreenshot(std::string_view path);
    // The same picture as a PNG file's bytes, for writing later (FrameDrawer::WritePng).
    static bool CaptureScreenshotPng(std::vector<std::uint8_t>& png);
    // The screen as a new texture of its size, kept in the runtime's assets until destroyed:
    // what the window drew this frame, else the scene as it stands. None, with an error, when
    // the screen has no pixels.
    static Texture2D* CaptureScreenshotAsTexture();
};

} // namespace Engine
