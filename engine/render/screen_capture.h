#pragma once

#include <string_view>

namespace Engine {

struct ScreenCapture {
    // Writes the screen as it was last drawn to a PNG file of the screen's size; works
    // headless too. False, with an error, when the screen has no pixels or the file fails.
    static bool CaptureScreenshot(std::string_view path);
};

} // namespace Engine
