#pragma once

#include <string>
#include <vector>

namespace Engine {

// The machine's sound inputs.
struct Microphone {
    // Names of the sound input devices; empty without a sound system or such a device.
    static std::vector<std::string> Devices();
    static bool IsPresent() { return !Devices().empty(); }
    // Tests: these devices are reported instead of the machine's until the runtime ends.
    static void SetDevicesForTesting(std::vector<std::string> devices);
};

} // namespace Engine
