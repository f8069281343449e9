#pragma once

// The game's one local notification channel, "PBY_main_channel", and the posts on it, through
// the platform's implementation. Made from the singleton templates at start-up, which
// initialises it once per run. The platform keeps notifications only while the program runs, so
// the waiting ones are kept in the data folder ("notifications.txt") and posted again when the
// next run initialises the channel; one that came due meanwhile then shows at once.

#include "core/patterns/scene_manager.h"
#include "media/notifications/notification_platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Quillfen::Mobile {

class MobileNotificationManager : public Veltra::Patterns::SceneManager<MobileNotificationManager> {
public:
    static constexpr const char* ChannelId = "PBY_main_channel";
    static constexpr const char* kWaitingFile = "notifications.txt";
    // Bounds on what a kept file may hold.
    static constexpr std::size_t kMaxWaitingFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxWaiting = 500;
    // Of no waiting notification: a run that posts none writes no file.
    static constexpr std::uint64_t kNoneWaiting = 1;

    bool Initialized() const { return _initialized; }
    // Creates the platform object and registers the channel (at once), then posts the kept ones.
    void Initialize();
    // The id as text; "" before Initialize or when the post is refused.
    std::string SendNotification(const std::string& title, const std::string& body, const std::string& subtitle);
    std::string ScheduleNotification(const std::string& title, const std::string& body, const std::string& subtitle,
                                     int hours, int minutes, int seconds);
    std::string ScheduleRepeatNotification(const std::string& title, const std::string& body,
                                           const std::string& subtitle, int hours, int minutes, int seconds,
                                           bool repeat);

    // Engine-internal for the platform object: the channel is registered.
    void SetInitialized() { _initialized = true; }

protected:
    // A second manager removes its own component only, leaving the first in charge.
    void OnCreate() override;
    void OnUpdate() override;

private:
    // Writes the channel's waiting notifications when they changed since the last write.
    void KeepWaiting();
    void PostKept();
    std::string Kept(std::string id);

    bool _initialized = false;
    std::unique_ptr<INotificationPlatform> notificationManager;
    // Of the waiting ones' ids and times as last written: a shown one is dropped from the file.
    std::uint64_t _keptHash = kNoneWaiting;
};

} // namespace Quillfen::Mobile
