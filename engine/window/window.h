#pragma once

#include <string>

namespace Engine {

struct WindowSettings {
    std::string title = "Farmyard";
    // Pixels; the screen takes the window's size.
    int width = 1280;
    int height = 720;
    bool resizable = true;
};

// The program's window on a real display. Once open it is part of the current runtime's frame:
// it reads the system's mouse, touch and key events into the input (y flipped to a bottom-left
// origin) and draws the screen's cameras at the end of each frame. It closes when the runtime ends.
struct Window {
    // Whether the video system starts on a real display (a dummy or off-screen driver does not count).
    static bool IsDisplayAvailable();
    // False, with a message, when no window could be opened.
    static bool Open(const WindowSettings& settings = {});
    static bool IsOpen();
    static void Close();
    // Waits until the next frame is due at the target frame rate (60 when none is set) and
    // returns the real seconds since the previous call.
    static double WaitForNextFrame();
};

} // namespace Engine
