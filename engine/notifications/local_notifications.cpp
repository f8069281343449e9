/*
 * Keeps notifications until their time comes, then records them and, in a desktop session, hands
 * them to notify-send. One NotificationStore per runtime holds the channels, the waiting list and
 * the shown list; the static functions work on it. A channel must be registered before Post
 * accepts anything for it. From there an entry waits in scheduled until the Input stage of a frame
 * finds it due, is copied to shown, and is then either moved to its next time or erased.
 */
#include "engine/notifications/local_notifications.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/process/process_launcher.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

namespace {

constexpr std::size_t kShownKept = 100;

// Stands in when there is no store: Scheduled and Shown return references, which need an object
// that outlives the call.
const std::vector<PostedNotification> kNone;

class NotificationStore final : public RuntimeService, public EngineSystem {
public:
    // Joins the runtime's systems so that RunStage is called, and remembers the runtime so that
    // the destructor leaves the same one.
    NotificationStore() : _runtime(Runtime::TryCurrent()) {
        if (_runtime) _runtime->AddSystem(this);
    }
    ~NotificationStore() override {
        if (_runtime) _runtime->RemoveSystem(this);
    }

    // For the calls that add something. Readers and cancellers use TryService instead and take a
    // null store as nothing there.
    static NotificationStore* Get() { return Runtime::TryCurrent() ? &Runtime::Service<NotificationStore>() : nullptr; }

    void RunStage(FrameStage stage) override {
        // The clock is read once per pass, so all entries are judged against the same time, and
        // not at all while nothing waits.
        if (stage == FrameStage::Input && !scheduled.empty()) ShowDue(Time::LocalNow());
    }

    // The pointer leads into the vector, so registering a new channel may invalidate it.
    NotificationChannel* FindChannel(std::string_view id) {
        for (NotificationChannel& channel : channels)
            if (channel.id == id) return &channel;
        return nullptr;
    }

    std::vector<NotificationChannel> channels;
    std::vector<PostedNotification> scheduled;
    std::vector<PostedNotification> shown;
    int nextId = 1;

private:
    void ShowDue(DateTime now) {
        // i moves on only past entries that stay; after an erase the next entry has slid into the
        // same index.
        for (std::size_t i = 0; i < scheduled.size();) {
            PostedNotification& waiting = scheduled[i];
            if (waiting.notification.fireTime > now) {
                ++i;
                continue;
            }
            // Before fireTime moves on, so the shown copy keeps the time it was due. Show adds to
            // shown, not to scheduled, so the reference stays valid.
            Show(waiting);
            const auto interval = waiting.notification.repeatInterval;
            if (interval.count() > 0) {
                // Times missed while the program did not run show once, as the due one.
                const auto late = now - waiting.notification.fireTime;
                // Whole intervals missed, plus one, which lands after now. Due at 10:00 every hour
                // and seen at 12:30: late / interval is 2, so 3 hours are added and the next time
                // is 13:00.
                waiting.notification.fireTime += interval * (late / interval + 1);
                ++i;
            } else {
                scheduled.erase(scheduled.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    void Show(const PostedNotification& due) {
        shown.push_back(due);
        if (shown.size() > kShownKept) shown.erase(shown.begin());
        // The record above is made in any case; from here on it is about the desktop. After one
        // failed launch _desktopFailed stays set, so neither the launch nor the warning is
        // repeated.
        if (Application::IsHeadless() || !std::getenv("DBUS_SESSION_BUS_ADDRESS") || _desktopFailed) return;
        const NotificationChannel* channel = FindChannel(due.channelId);
        // None counts as quiet too: it lowers the urgency but does not suppress the notification.
        // Without a channel the urgency is normal.
        const bool quiet = channel && channel->importance <= NotificationImportance::Low;
        // "--" ends the options: a title beginning with "-" is still a title.
        _desktopFailed = !ProcessLauncher::Launch(
            "notify-send", {quiet ? "--urgency=low" : "--urgency=normal", "--", due.notification.title, due.notification.text});
        if (_desktopFailed) Debug::LogWarning("[LocalNotifications] the desktop shows no notifications; they are only kept");
    }

    Runtime* _runtime;
    bool _desktopFailed = false;
};

} // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    NotificationStore* store = NotificationStore::Get();
    if (!store || channel.id.empty()) {
        Debug::LogError(store ? "[LocalNotifications] a channel needs an id"
                              : "[LocalNotifications] channels can be registered only while an engine runtime runs");
        return;
    }
    // Overwritten in place, so the channel keeps its position and pointers to it stay valid but
    // see the new values.
    if (NotificationChannel* known = store->FindChannel(channel.id))
        *known = channel;
    else
        store->channels.push_back(channel);
}

const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) {
    NotificationStore* store = Runtime::TryService<NotificationStore>();
    return store ? store->FindChannel(id) : nullptr;
}

int LocalNotifications::Post(std::string_view channelId, const LocalNotification& notification) {
    NotificationStore* store = NotificationStore::Get();
    if (!store || !FindChannel(channelId)) {
        Debug::LogError(format("[LocalNotifications] no channel '{}' is registered; '{}' is not posted", channelId,
                               notification.title));
        return 0;
    }
    if (notification.repeatInterval.count() < 0) {
        Debug::LogError(format("[LocalNotifications] '{}' cannot repeat every {} us; it is not posted",
                               notification.title, notification.repeatInterval.count()));
        return 0;
    }
    // Taken after the checks, so a refused post uses up no id. Cancelling does not give ids back,
    // and 0 stays free to mean failure.
    const int id = store->nextId++;
    // A fireTime already past is accepted and shows at the next Input stage.
    store->scheduled.push_back({id, std::string(channelId), notification});
    return id;
}

bool LocalNotifications::Cancel(int id) {
    NotificationStore* store = Runtime::TryService<NotificationStore>();
    // A repeating entry keeps its id and can be cancelled between showings; a single one is gone
    // once shown, and this then returns false.
    return store && std::erase_if(store->scheduled, [id](const PostedNotification& waiting) { return waiting.id == id; }) > 0;
}

void LocalNotifications::CancelAll() {
    if (NotificationStore* store = Runtime::TryService<NotificationStore>()) store->scheduled.clear();
}

// A view of the live list, not a snapshot: posting, cancelling or a frame passing changes it, and
// iterators into it may become invalid.
const std::vector<PostedNotification>& LocalNotifications::Scheduled() {
    const NotificationStore* store = Runtime::TryService<NotificationStore>();
    return store ? store->scheduled : kNone;
}

const std::vector<PostedNotification>& LocalNotifications::Shown() {
    const NotificationStore* store = Runtime::TryService<NotificationStore>();
    return store ? store->shown : kNone;
}

} // namespace Engine
