/*
 * Turns slowdown requests into timed scale changes on TimeUtils channels. A request sets the
 * channel's scale, stores a real-time deadline and posts a start notification. The per-frame
 * update looks for deadlines that have passed and hands them to EndSlowdown, which asks for a
 * scale of 1 and posts the end. The shared instance is held through a weak static reference.
 */
#include "core/time/slowdown_manager.h"

#include "core/notifications/notification_center.h"
#include "core/time/time_utils.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <cmath>

namespace Veltra {

SlowdownManager* SlowdownManager::Instance() {
    if (SlowdownManager* live = inst.Get()) return live;
    auto* object = Engine::GameObject::Create("[Slowdown Manager]");
    inst = object->AddComponent<SlowdownManager>();
    return inst.Get();
}

void SlowdownManager::OnCreate() {
    // The first instance keeps the slot, and OnDestroy empties it only when the destroyed instance
    // is the one registered.
    if (!inst) inst = this;
}

void SlowdownManager::OnUpdate() {
    // Deadlines are not shifted by a pause: one that passes meanwhile ends its slowdown at the
    // first update after paused is cleared.
    if (paused) return;
    const double now = Engine::Time::RealtimeSinceStartup();
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (slowdowns[channel] && slowdowns[channel]->isSlow && now >= slowdowns[channel]->realTimeTarget)
            EndSlowdown(channel);
}

void SlowdownManager::OnDestroy() {
    if (inst.Get() == this) inst = nullptr;
}

void SlowdownManager::StartSlowdown(float scale, float duration) {
    for (int channel = 0; channel < kChannelCount; ++channel)
        StartSlowdown(static_cast<TimeScaleType>(channel), scale, duration);
}

void SlowdownManager::StartSlowdown(TimeScaleType type, float scale, float duration) {
    const int channel = static_cast<int>(type);
    if (channel < 0 || channel >= kChannelCount) {
        Engine::Debug::LogError(Engine::format("[SlowdownManager] {} is not a time-scale channel", channel));
        return;
    }
    // A scale the channel cannot take, or a deadline that never comes, would leave it slow for good.
    if (!(scale >= 0) || !std::isfinite(scale) || !std::isfinite(duration)) {
        Engine::Debug::LogError(
            Engine::format("[SlowdownManager] ignored a slowdown to {} for {} s", scale, duration));
        return;
    }
    const double now = Engine::Time::RealtimeSinceStartup();
    // TimeUtils ignores a scale set without an object while time is locked, so going on would
    // record a slowdown that never took effect.
    if (TimeUtils::IsLocked() || now < lockTime) return;
    Slowdown& slowdown = slowdowns[channel] ? *slowdowns[channel] : slowdowns[channel].emplace(Slowdown{});
    // With 0.3 running, a request for 0.305 only moves the deadline, 0.5 is dropped, and 0.2 falls
    // through to replace both scale and deadline.
    if (slowdown.isSlow && scale > slowdown.timeScale) {
        if (scale - slowdown.timeScale <= 0.01f) slowdown.realTimeTarget = now + duration;
        return;
    }
    TimeUtils::SetTimeScale(type, scale);
    slowdown = {true, scale, now + duration};
    // Posted last, once IsSlow and the remaining time already describe the new slowdown.
    NotificationCenter::Instance().PostNotification(StartSlowdownEvent, this, StartSlowdownEventArgs{type, scale});
}

bool SlowdownManager::IsSlow(TimeScaleType type) const {
    const int channel = static_cast<int>(type);
    return channel >= 0 && channel < kChannelCount && slowdowns[channel] && slowdowns[channel]->isSlow;
}

float SlowdownManager::GetSlowdownTimeRemaining(TimeScaleType type) const {
    if (!IsSlow(type)) return 0;
    return static_cast<float>(slowdowns[static_cast<int>(type)]->realTimeTarget - Engine::Time::RealtimeSinceStartup());
}

void SlowdownManager::SetSlowLockTime(float duration) { lockTime = Engine::Time::RealtimeSinceStartup() + duration; }

void SlowdownManager::Reset() {
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (slowdowns[channel] && slowdowns[channel]->isSlow) EndSlowdown(channel);
}

// The channel's optional must hold a value; OnUpdate and Reset both check that before calling.
void SlowdownManager::EndSlowdown(int channel) {
    const auto type = static_cast<TimeScaleType>(channel);
    TimeUtils::SetTimeScale(type, 1);
    slowdowns[channel]->isSlow = false;
    NotificationCenter::Instance().PostNotification(EndSlowdownEvent, this, type);
}

} // namespace Veltra
