#pragma once

#include "engine/core/time.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// How strongly a channel's notifications interrupt, on the platform's scale.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    // Names of the application's icon resources.
    std::string smallIcon;
    std::string largeIcon;
    // On the engine's local clock (Time::LocalNow()).
    DateTime fireTime;
    // Zero: shows once. Otherwise it shows again each interval after its time.
    std::chrono::microseconds repeatInterval{0};
};

// A notification the engine holds; `notification.fireTime` is when it shows next (waiting) or
// the time it was due (shown).
struct PostedNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

// Notifications the program schedules for the user, kept by the engine while it runs. Each
// shows in the first frame at which the engine's local clock has reached its time; a desktop
// session shows it through the desktop's notification tool, headless runs only keep it.
struct LocalNotifications {
    // Registering an id again replaces the channel. An empty id is refused with an error.
    static void RegisterChannel(const NotificationChannel& channel);
    static const NotificationChannel* FindChannel(std::string_view id);
    // The notification's id (1 and up); 0, with an error, for a channel not registered or a
    // negative repeat interval.
    static int Post(std::string_view channelId, const LocalNotification& notification);
    // False when no waiting notification has that id.
    static bool Cancel(int id);
    static void CancelAll();
    // Waiting ones, in the order posted.
    static const std::vector<PostedNotification>& Scheduled();
    // Shown ones, oldest first; the newest 100 are kept.
    static const std::vector<PostedNotification>& Shown();
};

} // namespace Engine
