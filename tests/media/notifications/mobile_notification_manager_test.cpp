/*
 * Runs the notification manager inside short engine runs with a fixed clock and checks what ends
 * up scheduled or shown. NotificationRun stands for one run of the app: it starts a runtime on a
 * data folder at a given time and creates the manager, which posts nothing until Initialize is
 * called. Runs that share a TempFolder act as restarts, since waiting notifications travel from
 * one to the next through a file there. Earlier runs are closed before a later one starts, because
 * the manager instance and the notification lists are reached through static calls.
 */
#include "media/notifications/mobile_notification_manager.h"

#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/notifications/local_notifications.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace Engine;
using Quillfen::Mobile::MobileNotificationManager;
using Farmyard::Testing::TempFolder;

// 2026-01-05 12:00:00 local (UTC+1).
constexpr std::int64_t kNoon = 1767610800;

class NotificationRun {
public:
    NotificationRun(const TempFolder& data, std::int64_t start) : runtime(Settings(data, start)) {
        // Created in the body, when the runtime that game objects live in is already up.
        manager = GameObject::Create("MobileNotificationManager")->AddComponent<MobileNotificationManager>();
    }
    static std::string Local(DateTime time) { return DateText::Format(time, "yyyy-MM-dd HH:mm:ss"); }

    // Declared before the runtime because members are built in this order and destroyed in
    // reverse: the log is captured from the runtime's start to its end.
    LogCapture log;
    Runtime runtime;
    MobileNotificationManager* manager = nullptr;

private:
    // Static because it is called while the members are still being built, so it must not touch
    // any of them.
    static RuntimeSettings Settings(const TempFolder& data, std::int64_t start) {
        RuntimeSettings settings;
        settings.dataPath = data.Path().string();
        settings.utcStartUnixSeconds = start;
        settings.utcOffsetMinutes = 60;
        return settings;
    }
};

TEST(MobileNotificationManagerTest, PostsOnTheChannelOnlyOnceInitialized) {
    TempFolder data("farmyard_notifications");
    NotificationRun run(data, kNoon);
    // Before Initialize the call is refused with an empty id and nothing is queued for later.
    EXPECT_EQ(run.manager->SendNotification("Hello", "Come and play", "sub"), "");
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    run.manager->Initialize();
    ASSERT_TRUE(run.manager->Initialized());
    const NotificationChannel* channel = LocalNotifications::FindChannel("PBY_main_channel");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->description, "Generic notifications for Pommelby");
    EXPECT_EQ(channel->importance, NotificationImportance::High);

    const std::string id = run.manager->SendNotification("Hello", "Come and play", "sub");
    // The first number is hours and the second minutes, so 0 and 30 give a first showing at 12:30
    // and a repeat every half hour.
    const std::string repeating = run.manager->ScheduleRepeatNotification("Feed", "The cow", "", 0, 30, 0, false);
    // 100000 hours is more than eleven years. The refusal gives an empty id and leaves just two
    // entries in the list below.
    EXPECT_EQ(run.manager->ScheduleNotification("Far", "away", "", 100000, 0, 0), "") << "past a year is refused";
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 2u);
    const PostedNotification& first = LocalNotifications::Scheduled()[0];
    EXPECT_EQ(std::to_string(first.id), id);
    // SendNotification doesn't fire at once but ten seconds after the current time.
    EXPECT_EQ(NotificationRun::Local(first.notification.fireTime), "2026-01-05 12:00:10");
    EXPECT_EQ(first.notification.smallIcon, "icon_small");
    EXPECT_EQ(first.notification.largeIcon, "icon_large");
    const PostedNotification& second = LocalNotifications::Scheduled()[1];
    EXPECT_EQ(NotificationRun::Local(second.notification.fireTime), "2026-01-05 12:30:00");
    EXPECT_EQ(second.notification.repeatInterval, std::chrono::minutes(30)) << "whatever `repeat` says";
    EXPECT_EQ(std::to_string(second.id), repeating);
}

TEST(MobileNotificationManagerTest, ASecondManagerRemovesItsComponentOnly) {
    TempFolder data("farmyard_notifications");
    NotificationRun run(data, kNoon);
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<MobileNotificationManager>();
    // The surplus component is gone after one step; the check doesn't expect it to vanish inside
    // AddComponent.
    run.runtime.Step();
    EXPECT_EQ(MobileNotificationManager::Instance(), run.manager);
    // Makes sure the object itself survived before the raw pointer is used again.
    ASSERT_TRUE(static_cast<bool>(Weak<GameObject>(later)));
    EXPECT_EQ(later->GetComponent<MobileNotificationManager>(), nullptr);
}

// The engine keeps notifications only while it runs: the waiting ones come back in the next run,
// the shown ones do not, and a damaged file costs only what it cannot say.
TEST(MobileNotificationManagerTest, WaitingNotificationsArePostedAgainInTheNextRun) {
    // Outlives all the runs below and carries the kept file between them.
    TempFolder data("farmyard_notifications");
    {
        NotificationRun first(data, kNoon);
        first.manager->Initialize();
        first.manager->SendNotification("Soon", "in ten seconds", "");
        // The kept file separates fields by tabs and entries by line breaks, so a text containing
        // both shows that they are escaped and restored.
        first.manager->ScheduleNotification("Later", "tab\there\nand a line", "", 2, 0, 0);
        first.manager->ScheduleRepeatNotification("Again", "every half hour", "", 0, 30, 0, true);
        first.runtime.StepSeconds(11); // the first one shows
        ASSERT_EQ(LocalNotifications::Shown().size(), 1u);
    }
    {
        NotificationRun second(data, kNoon + 3600);
        EXPECT_FALSE(std::filesystem::is_empty(data.Path()));
        second.manager->Initialize();
        const auto& waiting = LocalNotifications::Scheduled();
        ASSERT_EQ(waiting.size(), 2u);
        EXPECT_EQ(waiting[0].notification.title, "Later");
        EXPECT_EQ(waiting[0].notification.text, "tab\there\nand a line");
        // The original time is kept: noon plus two hours, not two hours counted from the second
        // run's start at 13:00.
        EXPECT_EQ(NotificationRun::Local(waiting[0].notification.fireTime), "2026-01-05 14:00:00");
        EXPECT_EQ(waiting[1].notification.repeatInterval, std::chrono::minutes(30));
        // The repeat was first due at 12:30 and again at 13:00, yet the missed showings are merged
        // into one.
        second.runtime.Step();
        EXPECT_EQ(LocalNotifications::Shown().size(), 1u) << "the repeat that came due meanwhile shows once";
        EXPECT_EQ(second.log.CountLevel(LogLevel::Warning), 0);
    }
    // Replaces the file after the second run has ended. The first entry has too few fields and a
    // letter where a number belongs. The last has all six fields but an unknown escape, so that
    // alone spoils it. The one between them is whole, which leaves two unreadable entries for the
    // warning.
    Farmyard::Testing::WriteFile(data.PathOf("notifications.txt"),
                                 "farmyard notifications 1\n1\tx\tbad\n" + std::to_string(1767700000000000LL) +
                                     "\t0\tGood\tline\ticon_small\ticon_large\n9\t0\tbad\\q\t\t\t\n");
    NotificationRun third(data, kNoon);
    third.manager->Initialize();
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].notification.title, "Good");
    EXPECT_TRUE(third.log.Contains("2 kept notifications could not be read", LogLevel::Warning));
}

} // namespace
