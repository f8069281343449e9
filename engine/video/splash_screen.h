#pragma once

namespace Engine {

// The engine's own start-up splash: shown for a fixed time of real time from the start.
struct SplashScreen {
    static bool IsFinished();
    // Seconds; unless set, 0 in headless runs (so they need not wait) and 2 in windowed ones.
    static double Duration();
    // Negative or non-finite values are refused with an error.
    static void SetDuration(double seconds);
};

} // namespace Engine
