#pragma once

#include <string>
#include <vector>

namespace Engine {

// Starts other programs of the desktop (the file opener, the notification tool). Each argument
// reaches the program as it is: there is no shell, so no text in an argument can change what runs.
struct ProcessLauncher {
    // Starts `program`, looked up on PATH, and does not wait for it. False, with an error, when it
    // cannot be started (not installed, an argument with a NUL byte).
    static bool Launch(const std::string& program, const std::vector<std::string>& arguments);

    // Tests: from now until the runtime ends, launches are recorded, not run, and succeed.
    static void RecordLaunchesForTesting();
    // Each recorded launch as its command line: the program, then its arguments.
    static const std::vector<std::vector<std::string>>& RecordedLaunches();
};

} // namespace Engine
