#pragma once

namespace Engine {

enum class HapticKind { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

// Vibration feedback of the device. The desktop has none: the calls do nothing there.
struct Haptics {
    static bool IsSupported();
    static void Play(HapticKind kind);
};

} // namespace Engine
