/*
 * Keeps the pause flag, time lock and channel scales in one TimeState per engine runtime and
 * derives frame times from them. Readers multiply the engine's step by the channel's scale.
 * Writers first pass the lock check in SetTimeScale, then ApplyTimeScale validates the value,
 * stores it and invokes the callbacks if it changed. Global is the exception: its scale lives in
 * the engine, not in the array. The clock-text parsing at the end uses none of this state.
 */
#include "core/time/time_utils.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Veltra {

namespace {

constexpr int kChannelCount = static_cast<int>(TimeScaleType::LastType);

struct TimeState {
    bool paused = false;
    bool timeLocked = false;
    Engine::Weak<Engine::Object> lockedObject;
    std::int64_t lockedObjectId = 0; // still names the holder once it is destroyed
    // One entry per channel. If a channel is added without extending this list, its scale starts
    // at 0, which freezes it.
    std::array<float, kChannelCount> timeScales{1, 1, 1, 1, 1, 1};
    Engine::CallbackList<> onPauseChanged;
    Engine::CallbackList<TimeScaleType> onTimeScaleChanged;
};

// Owned by the runtime: a new one starts with every channel at its normal rate.
TimeState& State() { return Engine::Runtime::RunState<TimeState>(); }

// Guards the array index, since an enum cast from an integer can hold a value outside 0 to 5;
// LastType itself is refused.
bool IsChannel(TimeScaleType type) {
    const int index = static_cast<int>(type);
    if (index >= 0 && index < kChannelCount) return true;
    Engine::Debug::LogError(Engine::format("[TimeUtils] {} is not a time-scale channel", index));
    return false;
}

// 0 means no object, so null and destroyed objects share the id of a lock taken without a holder.
std::int64_t IdOf(const Engine::Object* obj) { return obj && !obj->IsDestroyed() ? obj->GetInstanceID() : 0; }

// A lock ends with the object that holds it: nobody else could ever release it.
bool IsHeld(TimeState& state) {
    // The id test spares a lock taken with null: its weak reference is empty from the start and
    // must not be mistaken for a destroyed holder.
    if (state.timeLocked && state.lockedObjectId != 0 && !state.lockedObject) {
        state.timeLocked = false;
        state.lockedObjectId = 0;
    }
    return state.timeLocked;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer with surrounding white space and an optional sign.
bool ParseInteger(std::string_view text, int& value) {
    value = 0;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would accept a minus sign of its own, so this check is what refuses "--5".
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // Worked out in long long because the magnitude of the smallest int, 2147483648, does not fit
    // in an int.
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(signedValue);
    return true;
}

void ApplyTimeScale(TimeState& state, TimeScaleType type, float scale) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Engine::Debug::LogError(
            Engine::format("[TimeUtils] time scale {} is not a finite number of zero or more", scale));
        return;
    }
    if (type == TimeScaleType::Global) {
        if (Engine::Time::TimeScale() == scale) return;
        Engine::Time::SetTimeScale(scale);
        state.onTimeScaleChanged.Invoke(type);
        return;
    }
    float& entry = state.timeScales[static_cast<int>(type)];
    // Setting the current scale again is not a change, so listeners are not called.
    if (entry == scale) return;
    entry = scale;
    state.onTimeScaleChanged.Invoke(type);
}

} // namespace

float TimeUtils::GetDeltaTime(TimeScaleType type) {
    if (!IsChannel(type)) return 0;
    // Answered ahead of the pause check, so this channel's frame time keeps running during a
    // pause.
    if (type == TimeScaleType::Unscaled) return Engine::Time::UnscaledDeltaTime();
    const TimeState& state = State();
    if (state.paused) return 0;
    if (type == TimeScaleType::Global) return Engine::Time::UnscaledDeltaTime();
    // An engine step of 0.02 s at a channel scale of 0.5 gives 0.01 s.
    return Engine::Time::DeltaTime() * state.timeScales[static_cast<int>(type)];
}

float TimeUtils::GetFixedDeltaTime(TimeScaleType type) {
    if (!IsChannel(type)) return 0;
    const TimeState& state = State();
    if (state.paused) return 0;
    if (type == TimeScaleType::Global || type == TimeScaleType::Unscaled) return Engine::Time::FixedDeltaTime();
    return Engine::Time::FixedDeltaTime() * state.timeScales[static_cast<int>(type)];
}

float TimeUtils::deltaTime() { return State().paused ? 0.0f : Engine::Time::DeltaTime(); }

float TimeUtils::fixedDeltaTime() { return State().paused ? 0.0f : Engine::Time::FixedDeltaTime(); }

float TimeUtils::SyncedTime() { return static_cast<float>(Engine::Time::TimeSinceStart()); }

bool TimeUtils::Paused() { return State().paused; }

void TimeUtils::SetPaused(bool paused) {
    TimeState& state = State();
    if (state.paused == paused) return;
    // Stored before the callbacks run, so a listener that asks Paused gets the new value.
    state.paused = paused;
    state.onPauseChanged.Invoke();
}

float TimeUtils::GetTimeScale(TimeScaleType type) {
    if (!IsChannel(type)) return 1;
    if (type == TimeScaleType::Global) return Engine::Time::TimeScale();
    if (type == TimeScaleType::Unscaled) return 1;
    return State().timeScales[static_cast<int>(type)];
}

void TimeUtils::SetTimeScale(TimeScaleType type, float scale) {
    if (!IsChannel(type) || type == TimeScaleType::Unscaled) return;
    TimeState& state = State();
    // Refuses even the lock's holder, who has to use the overload that takes an object.
    if (IsHeld(state)) return;
    ApplyTimeScale(state, type, scale);
}

void TimeUtils::SetTimeScale(TimeScaleType type, float scale, Engine::Object* obj) {
    if (!IsChannel(type) || type == TimeScaleType::Unscaled) return;
    TimeState& state = State();
    if (IsHeld(state) && IdOf(obj) != state.lockedObjectId) return;
    ApplyTimeScale(state, type, scale);
}

bool TimeUtils::SetTimeLock(Engine::Object* obj) {
    TimeState& state = State();
    // Locks are not counted: the holder may ask again and gets true, but a single Unlock releases
    // it.
    if (IsHeld(state)) return IdOf(obj) == state.lockedObjectId;
    state.timeLocked = true;
    state.lockedObject = obj;
    state.lockedObjectId = IdOf(obj);
    return true;
}

bool TimeUtils::Unlock(Engine::Object* obj) {
    TimeState& state = State();
    if (!IsHeld(state) || IdOf(obj) != state.lockedObjectId) return false;
    state.timeLocked = false;
    state.lockedObject = nullptr;
    state.lockedObjectId = 0;
    return true;
}

bool TimeUtils::IsLocked() { return IsHeld(State()); }

Engine::Object* TimeUtils::LockedObject() { return State().lockedObject.Get(); }

bool TimeUtils::IsValidTime(std::string_view timeStr) {
    int hour = 0;
    int min = 0;
    return TryParseTime(timeStr, hour, min);
}

bool TimeUtils::TryParseTime(std::string_view timeStr, int& hour, int& min) {
    hour = 0;
    min = 0;
    const auto colon = timeStr.find(':');
    // Exactly one colon is required, so "12:30:00" is refused with both outputs left at 0.
    if (colon == std::string_view::npos || timeStr.find(':', colon + 1) != std::string_view::npos) return false;
    // Both halves are parsed before the result is judged, so a failure can leave values behind:
    // "x:30" returns false with hour 0 and min 30. Only a true result makes the outputs a valid
    // time.
    const bool hourParsed = ParseInteger(timeStr.substr(0, colon), hour);
    const bool minParsed = ParseInteger(timeStr.substr(colon + 1), min);
    return hourParsed && minParsed && hour >= 0 && hour <= 23 && min >= 0 && min <= 59;
}

Engine::CallbackList<>& TimeUtils::OnPauseChanged() { return State().onPauseChanged; }

Engine::CallbackList<TimeScaleType>& TimeUtils::OnTimeScaleChanged() { return State().onTimeScaleChanged; }

} // namespace Veltra
