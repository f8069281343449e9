#pragma once

#include "core/time/time_scale_type.h"
#include "engine/core/component.h"

#include <array>
#include <optional>

namespace Veltra {

// The argument of "SlowdownManager.StartSlowdown".
struct StartSlowdownEventArgs {
    TimeScaleType timeScaleType = TimeScaleType::Player;
    float timeScale = 1;
};

// Timed slow motion per time-scale channel. Durations and deadlines are real time, which
// neither the time scale nor pausing affects.
class SlowdownManager : public Engine::Component {
public:
    static constexpr const char* StartSlowdownEvent = "SlowdownManager.StartSlowdown";
    static constexpr const char* EndSlowdownEvent = "SlowdownManager.EndSlowdown";

    // While set, running slowdowns do not expire.
    bool paused = false;

    // The live instance, else a new one on a new object of the current scene.
    static SlowdownManager* Instance();

    // Every channel, Player to Unscaled.
    void StartSlowdown(float scale, float duration);
    // A weaker slowdown than the running one only moves its end, and only when the two scales
    // are within 0.01; a stronger or equal one replaces it.
    void StartSlowdown(TimeScaleType type, float scale, float duration);
    bool IsSlow(TimeScaleType type) const;
    float GetSlowdownTimeRemaining(TimeScaleType type) const;
    // Requests are ignored for `duration` seconds from now.
    void SetSlowLockTime(float duration);
    // Ends every running slowdown now.
    void Reset();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Slowdown {
        bool isSlow = false;
        float timeScale = 1;
        double realTimeTarget = 0;
    };
    static constexpr int kChannelCount = static_cast<int>(TimeScaleType::LastType);

    void EndSlowdown(int channel);

    static inline Engine::Weak<SlowdownManager> inst;
    // Each made on the channel's first request.
    std::array<std::optional<Slowdown>, kChannelCount> slowdowns;
    double lockTime = 0;
};

} // namespace Veltra
