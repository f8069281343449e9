#pragma once

#include "engine/math/rect.h"

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The main display's picture: its size in pixels and the part of it that is safe to draw UI in.
// Headless runs have a 1280 x 720 screen; the window sets the real one.
struct Screen {
    static int Width();
    static int Height();
    // Dots per inch; 96 on the desktop.
    static float Dpi();
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // In pixels, origin bottom-left; the whole screen unless set.
    static Rect SafeArea();

    // The window follows. A size of 0 is allowed (a minimised window); negative ones are refused.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Clipped to the screen.
    static void SetSafeArea(const Rect& area);
};

} // namespace Engine
