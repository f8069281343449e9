/*
 * Follows local notifications from posting to showing, driven by stepping a runtime whose clock
 * moves with the steps. A post waits in Scheduled until a frame reaches its fire time, then
 * appears in Shown; a repeating one also goes back to Scheduled with its next time. The fixture
 * covers headless runs, where nothing may be launched. The desktop test builds its own runtime and
 * checks the command line that would be started.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/notifications/local_notifications.h"
#include "engine/process/process_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    // The runtime member is built before this runs, so the channel is registered with an engine
    // already up.
    void SetUp() override {
        ProcessLauncher::RecordLaunchesForTesting();
        LocalNotifications::RegisterChannel({"PBY_main_channel", "Default Channel", "Generic notifications",
                                             NotificationImportance::High});
    }

    // The fire time is taken from the clock at the call, so build the notification in the frame it
    // is posted in.
    static LocalNotification After(std::chrono::microseconds delay, std::string title,
                                   std::chrono::microseconds repeat = 0us) {
        return {std::move(title), "Come back to the farm", "icon_small", "icon_large", Time::LocalNow() + delay, repeat};
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(LocalNotificationsTest, ShowsInTheFirstFrameAtItsTimeUnderTheTestClock) {
    // The clock stands still between steps, which is why the fire time can later be compared
    // exactly with posted + 10s.
    const DateTime posted = Time::LocalNow();
    const int id = LocalNotifications::Post("PBY_main_channel", After(10s, "Hello"));
    ASSERT_GT(id, 0);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].notification.fireTime, posted + 10s);

    // Stops just short of the 10 seconds; the next 0.1 reaches them.
    runtime.StepSeconds(9.9);
    EXPECT_TRUE(LocalNotifications::Shown().empty());
    runtime.StepSeconds(0.1);
    ASSERT_EQ(LocalNotifications::Shown().size(), 1u);
    const PostedNotification& shown = LocalNotifications::Shown()[0];
    EXPECT_EQ(shown.id, id);
    EXPECT_EQ(shown.channelId, "PBY_main_channel");
    EXPECT_EQ(shown.notification.title, "Hello");
    EXPECT_EQ(shown.notification.text, "Come back to the farm");
    EXPECT_EQ(shown.notification.smallIcon, "icon_small");
    EXPECT_EQ(shown.notification.largeIcon, "icon_large");
    EXPECT_EQ(shown.notification.fireTime, posted + 10s);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    runtime.StepSeconds(30);
    EXPECT_EQ(LocalNotifications::Shown().size(), 1u);
    // A headless run keeps notifications; it shows nothing on a desktop.
    EXPECT_TRUE(ProcessLauncher::RecordedLaunches().empty());
}

TEST_F(LocalNotificationsTest, ARepeatingOneShowsEveryIntervalUntilCancelled) {
    const DateTime posted = Time::LocalNow();
    const int id = LocalNotifications::Post("PBY_main_channel", After(30min, "Again", 30min));
    // 61 minutes pass the showings due at 30 and 60, leaving the one at 90 scheduled.
    runtime.StepSeconds(61 * 60, 60.0);
    ASSERT_EQ(LocalNotifications::Shown().size(), 2u);
    EXPECT_EQ(LocalNotifications::Shown()[1].notification.fireTime, posted + 60min);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].notification.fireTime, posted + 90min);

    EXPECT_TRUE(LocalNotifications::Cancel(id));
    // The id is no longer scheduled, so a second cancel reports false.
    EXPECT_FALSE(LocalNotifications::Cancel(id));
    // This hour would have brought the showings at 90 and 120 minutes.
    runtime.StepSeconds(60 * 60, 60.0);
    EXPECT_EQ(LocalNotifications::Shown().size(), 2u);
}

TEST_F(LocalNotificationsTest, CancelledOnesNeverShowAndOthersStay) {
    // Both are due at the same moment, so only the id tells which one to cancel.
    const int first = LocalNotifications::Post("PBY_main_channel", After(5s, "first"));
    const int second = LocalNotifications::Post("PBY_main_channel", After(5s, "second"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(LocalNotifications::Cancel(first));
    runtime.StepSeconds(6);
    ASSERT_EQ(LocalNotifications::Shown().size(), 1u);
    EXPECT_EQ(LocalNotifications::Shown()[0].notification.title, "second");

    LocalNotifications::Post("PBY_main_channel", After(5s, "third"));
    LocalNotifications::CancelAll();
    runtime.StepSeconds(6);
    EXPECT_EQ(LocalNotifications::Shown().size(), 1u);
}

TEST_F(LocalNotificationsTest, PostsThatCannotBeKeptAreRefused) {
    // An id of 0 means refused; accepted posts get a positive one.
    EXPECT_EQ(LocalNotifications::Post("no_such_channel", After(1s, "lost")), 0);
    EXPECT_TRUE(log.Contains("[LocalNotifications] no channel 'no_such_channel' is registered", LogLevel::Error));
    // A negative interval would put each repeat before the last; zero means no repeat.
    EXPECT_EQ(LocalNotifications::Post("PBY_main_channel", After(1s, "backwards", -1s)), 0);
    LocalNotifications::RegisterChannel({});
    EXPECT_TRUE(log.Contains("[LocalNotifications] a channel needs an id", LogLevel::Error));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST(LocalNotificationsDesktopTest, ADesktopSessionShowsThemThroughItsNotificationTool) {
    // Headless is chosen when the runtime is built, so this test cannot use the fixture's runtime.
    RuntimeSettings settings;
    settings.headless = false;
    Runtime runtime(settings);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
    ProcessLauncher::RecordLaunchesForTesting();
    LocalNotifications::RegisterChannel({"quiet", "Quiet", "", NotificationImportance::Low});
    // Due at once, so a single step shows it. The title begins with a dash and holds shell syntax:
    // it must arrive as one literal argument.
    LocalNotifications::Post("quiet", {"-rf $(reboot)", "text; too", "", "", Time::LocalNow(), 0us});
    runtime.Step();
    ASSERT_EQ(ProcessLauncher::RecordedLaunches().size(), 1u);
    // The "--" ends the options, so a title starting with a dash is not read as one. The empty
    // icon names add no arguments.
    EXPECT_EQ(ProcessLauncher::RecordedLaunches()[0],
              (std::vector<std::string>{"notify-send", "--urgency=low", "--", "-rf $(reboot)", "text; too"}));
}

} // namespace
