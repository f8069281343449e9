#pragma once

#include <string>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, Android, Editor };

struct Application {
    // Folder for saves and preferences; created at start.
    static const std::string& PersistentDataPath();
    static const std::string& Version();
    static RuntimePlatform Platform();
    static bool IsEditor();
    static bool IsMobilePlatform();
    static bool IsHeadless();
    static bool IsFocused();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Ends the program after the current frame; components get their quit hook first.
    static void Quit();
    static bool IsQuitting();
};

} // namespace Engine
