#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

using Clock = std::chrono::system_clock;
using DateTime = std::chrono::time_point<Clock, std::chrono::microseconds>;

// The engine's clocks, in seconds. Everything reads these, never the machine's clock,
// so that a headless run under the test clock is exact and repeatable.
struct Time {
    // Scaled frame time; inside a fixed step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled game time since start (at a fixed step, the fixed time).
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    static double FixedTime();
    static double RealtimeSinceStartup();
    // Scaled game time since the last single load; 0 on the new scene's first frame.
    static double TimeSinceLevelLoad();
    static std::int64_t FrameCount();
    static bool InFixedStep();

    static DateTime UtcNow();
    static DateTime LocalNow();
    // Minutes east of UTC of the engine's local time.
    static int UtcOffsetMinutes();
};

} // namespace Engine
