#pragma once

#include "engine/notifications/local_notifications.h"
#include "media/notifications/notification_platform.h"

namespace Quillfen::Mobile {

// The local notifications of the device, on the game's one channel. The subtitle is not shown.
class AndroidNotificationManager final : public INotificationPlatform {
public:
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications for Pommelby";
    static constexpr const char* kSmallIcon = "icon_small";
    static constexpr const char* kLargeIcon = "icon_large";
    // The longest delay taken (a year); longer ones, and negative ones, are refused.
    static constexpr long long kMaxDelaySeconds = 366LL * 24 * 3600;

    Engine::NotificationChannel default_channel;

    Engine::Routine Initialize() override;
    std::string SendNotification(const std::string& title, const std::string& body,
                                 const std::string& subtitle) override;
    std::string ScheduleNotification(const std::string& title, const std::string& body, const std::string& subtitle,
                                     int hours, int minutes, int seconds) override;
    std::string ScheduleRepeatNotification(const std::string& title, const std::string& body,
                                           const std::string& subtitle, int hours, int minutes, int seconds,
                                           bool repeat) override;

private:
    // The id as text; "" when the delay is refused or the post failed.
    std::string Post(const std::string& title, const std::string& body, int hours, int minutes, int seconds,
                     bool repeating);
};

} // namespace Quillfen::Mobile
