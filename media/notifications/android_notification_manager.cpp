/*
 * Sends each kind of request through Post, which checks the delay, builds the notification and
 * passes it to the device's local notification service. Initialize must run first, because it
 * fills and registers `default_channel`, whose id Post uses.
 */
#include "media/notifications/android_notification_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "media/notifications/mobile_notification_manager.h"

#include <chrono>

namespace Quillfen::Mobile {

Engine::Routine AndroidNotificationManager::Initialize() {
    default_channel = Engine::NotificationChannel{MobileNotificationManager::ChannelId, kChannelName,
                                                  kChannelDescription, Engine::NotificationImportance::High};
    Engine::LocalNotifications::RegisterChannel(default_channel);
    // Reported only after the channel is registered, and skipped when no manager exists.
    if (MobileNotificationManager* manager = MobileNotificationManager::Instance()) manager->SetInitialized();
    co_return;
}

std::string AndroidNotificationManager::SendNotification(const std::string& title, const std::string& body,
                                                         const std::string&) {
    // A plain send is a one-off notification scheduled ten seconds ahead.
    return Post(title, body, 0, 0, 10, false);
}

std::string AndroidNotificationManager::ScheduleNotification(const std::string& title, const std::string& body,
                                                             const std::string&, int hours, int minutes, int seconds) {
    return Post(title, body, hours, minutes, seconds, false);
}

std::string AndroidNotificationManager::ScheduleRepeatNotification(const std::string& title, const std::string& body,
                                                                   const std::string&, int hours, int minutes,
                                                                   int seconds, bool) {
    return Post(title, body, hours, minutes, seconds, true);
}

std::string AndroidNotificationManager::Post(const std::string& title, const std::string& body, int hours, int minutes,
                                             int seconds, bool repeating) {
    // 1 hour, 30 minutes and 15 seconds give 5415. The `LL` factors widen the sum, since 600000
    // hours in seconds would already overflow a 32-bit int.
    const long long delay = hours * 3600LL + minutes * 60LL + seconds;
    if (delay < 0 || delay > kMaxDelaySeconds) {
        Engine::Debug::LogError("[AndroidNotificationManager] a notification's delay must be from now to a year");
        return {};
    }
    Engine::LocalNotification notification;
    notification.title = title;
    notification.text = body;
    notification.smallIcon = kSmallIcon;
    notification.largeIcon = kLargeIcon;
    notification.fireTime = Engine::Time::LocalNow() + std::chrono::seconds(delay);
    // The same delay is both the first wait and the interval: 30 minutes means first after 1800
    // seconds, then every 1800.
    if (repeating) notification.repeatInterval = std::chrono::seconds(delay);
    const int id = Engine::LocalNotifications::Post(default_channel.id, notification);
    // Only a positive id counts as posted.
    return id > 0 ? std::to_string(id) : std::string();
}

} // namespace Quillfen::Mobile
