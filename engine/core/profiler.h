#pragma once

// The engine's profiler switches. This engine keeps no profile of its own: the switches are
// recorded for the developer aids that set them, and no GPU timing is available.

#include <string>
#include <string_view>

namespace Engine {

struct Profiler {
    static bool Enabled();
    static void SetEnabled(bool enabled);
    static bool EnableBinaryLog();
    static void SetEnableBinaryLog(bool enabled);
    // Empty for none.
    static const std::string& LogFile();
    static void SetLogFile(std::string_view path);

    // Milliseconds of GPU work in the last frame; false when it cannot be measured (always here).
    static bool GpuFrameTime(float& milliseconds);
};

} // namespace Engine
