/*
 * Posts local notifications through a platform object and mirrors the ones still waiting on its
 * channel to a text file, so that a later run can post them again. Initialize creates the platform
 * object, starts its routine and then posts what the file held; until then the three send methods
 * return an empty id. Sends go to the platform object and then through Kept to KeepWaiting, which
 * OnUpdate also calls once the channel is registered. KeepWaiting compares a hash of the waiting
 * notifications with _keptHash and rewrites the whole file only when they differ. The helpers at
 * the top define the file's format, and the escaping on writing must stay the exact reverse of the
 * reading.
 */
#include "media/notifications/mobile_notification_manager.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "engine/notifications/local_notifications.h"
#include "media/notifications/android_notification_manager.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Quillfen::Mobile {

namespace {

using Engine::Debug;

// First line of the file, compared whole on reading. A change to the line format needs a different
// header, or old lines would be parsed by the new rules.
constexpr std::string_view kHeader = "farmyard notifications 1";
// Longest title, text or icon name a kept line may carry.
constexpr std::size_t kMaxField = 4096;

std::string WaitingPath() {
    return (std::filesystem::path(Engine::Application::PersistentDataPath()) /
            MobileNotificationManager::kWaitingFile)
        .string();
}

// Tabs, line ends and backslashes escaped, so that one notification is one line of fields.
void Escaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Reverses Escaped, one field at a time: the four characters a, backslash, t, b become a, tab, b.
// None for a field that Escaped could not have written, such as one with an unknown escape. The
// length limit counts escaped characters, so 2048 backslashes, written as 4096 characters, just
// fit.
std::optional<std::string> Unescaped(std::string_view field) {
    if (field.size() > kMaxField) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Steps from the backslash to the letter after it; a backslash that ends the field has no
        // letter and spoils the whole field.
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Decimal number that must fill the whole text. Empty text, a leading space or plus sign and a
// value outside 64 bits give an error, while "12x" parses as 12 but stops before the end and is
// refused by the second test.
std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty parts, so the result has one part more than there are separators: "a,,b" split by a
// comma gives "a", "" and "b", and empty text gives one empty part. The parts are views into the
// line and are valid only as long as its characters are.
std::vector<std::string_view> Split(std::string_view line, char by) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(by, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(line.substr(start, at - start));
    parts.push_back(line.substr(start));
    return parts;
}

// One kept line: fire time and repeat interval in microseconds of the local clock, title, text,
// small and large icon. None for a line that is not one.
std::optional<Engine::LocalNotification> ParseLine(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    // Splitting comes before unescaping, so a tab inside a title, written as backslash and t,
    // cannot add a field. Empty icon names still count: "1000000", "0", "Hi", "There" and two
    // empty fields are six, for one second after the clock's epoch with no repeat.
    if (fields.size() != 6) return std::nullopt;
    const std::optional<std::int64_t> fire = Number(fields[0]), repeat = Number(fields[1]);
    // A negative repeat interval is refused, a negative fire time is not: it only lies before the
    // epoch.
    if (!fire || !repeat || *repeat < 0) return std::nullopt;
    Engine::LocalNotification notification;
    notification.fireTime = Engine::DateTime(std::chrono::microseconds(*fire));
    notification.repeatInterval = std::chrono::microseconds(*repeat);
    std::optional<std::string> title = Unescaped(fields[2]), text = Unescaped(fields[3]), small = Unescaped(fields[4]),
                               large = Unescaped(fields[5]);
    if (!title || !text || !small || !large) return std::nullopt;
    notification.title = std::move(*title);
    notification.text = std::move(*text);
    notification.smallIcon = std::move(*small);
    notification.largeIcon = std::move(*large);
    return notification;
}

// Folds one value into the hash. The sum is unsigned and wraps on overflow, and the earlier hash
// takes part in it, so the order of the values matters as well.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

// Of the channel's waiting ones, their ids and times; allocates nothing.
std::uint64_t WaitingHash() {
    // Starting from kNoneWaiting makes the hash of an empty channel equal to the initial
    // _keptHash.
    std::uint64_t hash = MobileNotificationManager::kNoneWaiting;
    for (const Engine::PostedNotification& posted : Engine::LocalNotifications::Scheduled()) {
        if (posted.channelId != MobileNotificationManager::ChannelId) continue;
        hash = Mix(hash, static_cast<std::uint64_t>(posted.id));
        hash = Mix(hash, static_cast<std::uint64_t>(posted.notification.fireTime.time_since_epoch().count()));
    }
    return hash;
}

} // namespace

void MobileNotificationManager::OnCreate() {
    // Looks up whichever manager is already registered. A duplicate destroys only itself and
    // returns before the base OnCreate, so that step runs only for the first manager or for the
    // registered one itself.
    const auto* state = Veltra::Patterns::internal::SingletonState<MobileNotificationManager>::Find();
    const MobileNotificationManager* current = state ? state->_instance.Get() : nullptr;
    if (current && current != this) {
        Debug::Log("[SceneManager] Awake for SceneManager named " + GetGameObject()->GetName());
        Engine::Object::Destroy(this);
        return;
    }
    SceneManager::OnCreate();
}

void MobileNotificationManager::Initialize() {
    notificationManager = std::make_unique<AndroidNotificationManager>();
    // Cleared before the routine starts: the routine ends in the step it starts, and a later reset
    // would wipe out the flag that SetInitialized sets and keep OnUpdate from writing.
    _initialized = false;
    Engine::StartRoutine(this, notificationManager->Initialize());
    // Comes after the routine because the kept notifications are posted on the channel it
    // registers.
    PostKept();
}

std::string MobileNotificationManager::SendNotification(const std::string& title, const std::string& body,
                                                        const std::string& subtitle) {
    if (!notificationManager) return {};
    return Kept(notificationManager->SendNotification(title, body, subtitle));
}

std::string MobileNotificationManager::ScheduleNotification(const std::string& title, const std::string& body,
                                                            const std::string& subtitle, int hours, int minutes,
                                                            int seconds) {
    if (!notificationManager) return {};
    return Kept(notificationManager->ScheduleNotification(title, body, subtitle, hours, minutes, seconds));
}

std::string MobileNotificationManager::ScheduleRepeatNotification(const std::string& title, const std::string& body,
                                                                  const std::string& subtitle, int hours, int minutes,
                                                                  int seconds, bool repeat) {
    if (!notificationManager) return {};
    return Kept(notificationManager->ScheduleRepeatNotification(title, body, subtitle, hours, minutes, seconds, repeat));
}

// Runs after the platform call has returned, so a notification just posted is already among the
// scheduled ones and reaches the file at once, without waiting for the next update. A refused post
// leaves the hash as it was and writes nothing.
std::string MobileNotificationManager::Kept(std::string id) {
    KeepWaiting();
    return id;
}

// Catches changes that no send causes, such as a notification that was shown and is no longer
// waiting.
void MobileNotificationManager::OnUpdate() {
    if (_initialized) KeepWaiting();
}

void MobileNotificationManager::KeepWaiting() {
    const std::uint64_t hash = WaitingHash();
    // With nothing waiting and nothing written yet both sides are 1, so no file is made. Once the
    // last waiting notification is gone the hash is 1 again but _keptHash is not, and a file of
    // just the header line, 25 bytes, replaces the old one.
    if (hash == _keptHash) return;
    std::string text(kHeader);
    text += '\n';
    for (const Engine::PostedNotification& posted : Engine::LocalNotifications::Scheduled()) {
        if (posted.channelId != ChannelId) continue;
        const Engine::LocalNotification& n = posted.notification;
        text += std::to_string(n.fireTime.time_since_epoch().count());
        text += '\t';
        text += std::to_string(n.repeatInterval.count());
        // The order of fields here is the order in which ParseLine reads them back.
        for (const std::string* field : {&n.title, &n.text, &n.smallIcon, &n.largeIcon}) {
            text += '\t';
            Escaped(*field, text);
        }
        text += '\n';
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!Engine::AtomicFile::Write(WaitingPath(), {bytes, text.size()}, error)) {
        Debug::LogError("[MobileNotificationManager] could not keep the waiting notifications: " + error);
        return;
    }
    // Set only after a successful write. After a failure the old hash stays, so the next call sees
    // the difference again and retries.
    _keptHash = hash;
}

// Reads the file of an earlier run, posts its notifications and writes the file anew. It must run
// before anything else is sent in this run, since a send rewrites the file from what is scheduled
// at that moment.
void MobileNotificationManager::PostKept() {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const Engine::WholeFile::Status status = Engine::WholeFile::Read(WaitingPath(), kMaxWaitingFileBytes, bytes, error);
    // No file is the normal case of a first run or of runs that posted nothing, so it is not
    // logged.
    if (status == Engine::WholeFile::Status::Missing) return;
    if (status != Engine::WholeFile::Status::Read) {
        Debug::LogWarning("[MobileNotificationManager] the kept notifications were not read: " + error);
        // The file stays as it is for now, and _keptHash is unchanged, so it is replaced only when
        // the set of waiting notifications changes.
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || lines.front() != kHeader) {
        Debug::LogWarning("[MobileNotificationManager] the kept notifications are not in their format; none posted");
        // Zero differs from the hash of an empty channel, which is 1, so KeepWaiting replaces the
        // file even when nothing is waiting. Otherwise the same warning would come back on each
        // run.
        _keptHash = 0;
        KeepWaiting();
        return;
    }
    // Read whole before anything is posted.
    std::vector<Engine::LocalNotification> kept;
    int unreadable = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The newline that ends the last line leaves one empty part behind it, which is not an
        // unreadable notification.
        if (lines[i].empty()) continue;
        std::optional<Engine::LocalNotification> notification = ParseLine(lines[i]);
        // Lines beyond the first kMaxWaiting good ones are dropped and counted with the unreadable
        // ones: 503 good lines give 500 posts and a count of 3.
        if (!notification || kept.size() >= kMaxWaiting) {
            ++unreadable;
            continue;
        }
        kept.push_back(std::move(*notification));
    }
    if (unreadable > 0)
        Debug::LogWarning("[MobileNotificationManager] " + std::to_string(unreadable) +
                          " kept notifications could not be read and were dropped");
    for (const Engine::LocalNotification& notification : kept) Engine::LocalNotifications::Post(ChannelId, notification);
    // The file is written again, without what could not be read or posted.
    _keptHash = 0;
    KeepWaiting();
}

} // namespace Quillfen::Mobile
