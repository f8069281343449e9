/*
 * Answers time queries from the runtime state that TryState finds, so the clocks themselves are
 * advanced elsewhere. Without a state, getters give neutral values (zero times, a scale of 1, a
 * 0.02 step) and setters drop the value. During a fixed step, DeltaTime and TimeSinceStart switch
 * to the fixed clock, so the same game code works in both kinds of update.
 */
#include "engine/core/time.h"

#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

namespace Engine {

using internal::TryState;

float Time::DeltaTime() {
    auto* s = TryState();
    if (!s) return 0;
    return s->inFixedStep ? s->fixedDeltaTime : static_cast<float>(s->deltaTime);
}

float Time::UnscaledDeltaTime() {
    auto* s = TryState();
    return s ? static_cast<float>(s->unscaledDeltaTime) : 0.0f;
}

float Time::FixedDeltaTime() {
    auto* s = TryState();
    return s ? s->fixedDeltaTime : 0.02f;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(seconds > 0)) {
        Debug::LogError("[Time] the fixed step must be above zero");
        return;
    }
    if (auto* s = TryState()) s->fixedDeltaTime = seconds;
}

float Time::TimeScale() {
    auto* s = TryState();
    return s ? s->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0)) {
        Debug::LogError("[Time] the time scale must be zero or above");
        return;
    }
    if (auto* s = TryState()) s->timeScale = scale;
}

double Time::TimeSinceStart() {
    auto* s = TryState();
    if (!s) return 0;
    return s->inFixedStep ? s->fixedTime : s->time;
}

double Time::UnscaledTimeSinceStart() {
    auto* s = TryState();
    return s ? s->unscaledTime : 0.0;
}

double Time::FixedTime() {
    auto* s = TryState();
    return s ? s->fixedTime : 0.0;
}

double Time::RealtimeSinceStartup() {
    auto* s = TryState();
    return s ? s->realtime : 0.0;
}

double Time::TimeSinceLevelLoad() {
    auto* s = TryState();
    // Uses the frame clock even inside a fixed step, unlike TimeSinceStart.
    return s ? s->time - s->levelLoadTime : 0.0;
}

std::int64_t Time::FrameCount() {
    auto* s = TryState();
    return s ? s->frameCount : 0;
}

bool Time::InFixedStep() {
    auto* s = TryState();
    return s && s->inFixedStep;
}

DateTime Time::UtcNow() {
    auto* s = TryState();
    std::int64_t startSeconds = s ? s->settings.utcStartUnixSeconds : 0;
    double realtime = s ? s->realtime : 0.0;
    // Whole seconds are multiplied as integers, so only the run time passes through floating
    // point. A start of 100 and a realtime of 1.5 give 101500000 microseconds.
    auto micros = std::chrono::microseconds(startSeconds * 1000000LL + static_cast<std::int64_t>(realtime * 1e6));
    return DateTime(micros);
}

DateTime Time::LocalNow() { return UtcNow() + std::chrono::minutes(UtcOffsetMinutes()); }

int Time::UtcOffsetMinutes() {
    auto* s = TryState();
    return s ? s->settings.utcOffsetMinutes : 0;
}

} // namespace Engine
