#pragma once

#include "core/time/time_scale_type.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"

#include <string_view>

namespace Veltra {

// Frame time per time-scale channel, in seconds. Timed behaviour reads its channel here,
// never the engine's frame time, so that each channel can be slowed or paused on its own.
// Channel state starts afresh with each engine runtime.
struct TimeUtils {
    static float GetDeltaTime(TimeScaleType type);
    static float GetFixedDeltaTime(TimeScaleType type);
    // 0 while paused, else the engine's frame time and fixed step.
    static float deltaTime();
    static float fixedDeltaTime();
    // The engine's scaled game time since start-up.
    static float SyncedTime();

    static bool Paused();
    static void SetPaused(bool paused);

    // Global is the engine's time scale; Unscaled is always 1.
    static float GetTimeScale(TimeScaleType type);
    // Ignored for Unscaled and while time is locked.
    static void SetTimeScale(TimeScaleType type, float scale);
    // While time is locked, acts only for the locking object.
    static void SetTimeScale(TimeScaleType type, float scale, Engine::Object* obj);

    // When already locked: whether `obj` holds the lock. A lock ends when its holder is destroyed.
    static bool SetTimeLock(Engine::Object* obj);
    static bool Unlock(Engine::Object* obj);
    static bool IsLocked();
    static Engine::Object* LockedObject();

    // "H:MM" with the hour 0 to 23 and the minute 0 to 59.
    static bool IsValidTime(std::string_view timeStr);
    static bool TryParseTime(std::string_view timeStr, int& hour, int& min);

    static Engine::CallbackList<>& OnPauseChanged();
    static Engine::CallbackList<TimeScaleType>& OnTimeScaleChanged();
};

} // namespace Veltra
