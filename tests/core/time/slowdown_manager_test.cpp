/*
 * Drives the slowdown manager through a simulated clock and checks three results: the time scale
 * of a channel, the time left, and the notifications sent. A listener component registers with the
 * notification center and turns each notification into a short string. Tests start slowdowns, step
 * real time and then take the recorded strings, which also clears them for the next check. Other
 * cases cover pausing, resetting, locks and refused arguments.
 */
#include "core/time/slowdown_manager.h"

#include "core/notifications/notification_center.h"
#include "core/time/time_utils.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Veltra;
using T = TimeScaleType;

// Records the slowdown notifications as "start Player 0.5" and "end Player".
class Announcements : public Engine::Component {
public:
    std::vector<std::string> seen;

    // The channel is written as its number and the scale is cut to four characters, so Player at
    // 0.5 is recorded as "start 0 0.50".
    void Start(Engine::Object*, const NotificationArgument& e) {
        if (const auto* args = e.GetValue<StartSlowdownEventArgs>())
            seen.push_back("start " + std::to_string(static_cast<int>(args->timeScaleType)) + " " +
                           std::to_string(args->timeScale).substr(0, 4));
    }
    void End(Engine::Object*, const NotificationArgument& e) {
        if (const auto* type = e.GetValue<TimeScaleType>())
            seen.push_back("end " + std::to_string(static_cast<int>(*type)));
    }

protected:
    void OnCreate() override {
        auto& center = NotificationCenter::Instance();
        center.AddObserver(NotificationHandler::Bind<&Announcements::Start>(this), SlowdownManager::StartSlowdownEvent);
        center.AddObserver(NotificationHandler::Bind<&Announcements::End>(this), SlowdownManager::EndSlowdownEvent);
    }
};

class SlowdownManagerTest : public ::testing::Test {
protected:
    // Hands over the record and leaves it empty, so each check sees just what arrived since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(heard->seen, {}); }

    // Members are built in this order: the runtime must exist before the listener's object is
    // created, and the listener is in place before a test starts a slowdown. Destruction runs the
    // other way, with the runtime last.
    Engine::Runtime runtime;
    Engine::LogCapture log;
    Announcements* heard = Engine::GameObject::Create("ears")->AddComponent<Announcements>();
    SlowdownManager* manager = SlowdownManager::Instance();
};

using Seen = std::vector<std::string>;

TEST_F(SlowdownManagerTest, InstanceIsMadeOnceOnItsOwnObject) {
    EXPECT_EQ(manager->GetGameObject()->GetName(), "[Slowdown Manager]");
    EXPECT_EQ(SlowdownManager::Instance(), manager);
    // Destroying the object must not leave Instance returning null; a later call has to provide a
    // manager again.
    Engine::Object::DestroyImmediate(manager->GetGameObject());
    EXPECT_NE(SlowdownManager::Instance(), nullptr);
}

TEST_F(SlowdownManagerTest, WeakerRequestsOnlyExtendAndStrongerOnesReplace) {
    manager->StartSlowdown(T::Player, 0.5f, 1.0f);
    EXPECT_EQ(Take(), (Seen{"start 0 0.50"}));
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Player), 0.5f);

    // Half of the first second is gone, so a remaining time of 2 shows that the new end is counted
    // from now and not from the first start.
    runtime.StepSeconds(0.5);
    manager->StartSlowdown(T::Player, 0.505f, 2.0f); // close enough: only the end moves
    EXPECT_NEAR(manager->GetSlowdownTimeRemaining(T::Player), 2.0f, 1e-4f);
    // 0.8 slows less than the current 0.5, so neither the scale nor the end moves, although 5
    // seconds are asked for. No start is announced for this request or the one before.
    manager->StartSlowdown(T::Player, 0.8f, 5.0f);
    EXPECT_NEAR(manager->GetSlowdownTimeRemaining(T::Player), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Player), 0.5f);
    EXPECT_EQ(Take(), Seen{});

    manager->StartSlowdown(T::Player, 0.3f, 0.25f); // may end sooner than the one it replaces
    EXPECT_EQ(Take(), (Seen{"start 0 0.30"}));
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Player), 0.3f);

    // 0.2 s is still inside the 0.25 s slowdown; the next 0.1 s brings it to 0.3 s and past the
    // end.
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(manager->IsSlow(T::Player));
    runtime.StepSeconds(0.1);
    EXPECT_FALSE(manager->IsSlow(T::Player));
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Player), 1.0f);
    EXPECT_EQ(manager->GetSlowdownTimeRemaining(T::Player), 0.0f);
    EXPECT_EQ(Take(), (Seen{"end 0"}));
}

TEST_F(SlowdownManagerTest, DeadlinesAreRealTimeEvenWhenGameTimeStops) {
    // A global scale of 0 stops game time, so a deadline counted in it would never arrive. The 0.6
    // s real step passes the 0.5 s limit and restores the scale.
    manager->StartSlowdown(T::Global, 0.0f, 0.5f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Take(), (Seen{"start 4 0.00", "end 4"}));
}

TEST_F(SlowdownManagerTest, PausedManagerKeepsSlowdownsUntilReset) {
    // Without a channel the request goes to all six. Unscaled counts as slow and is announced, yet
    // its scale still reads 1.
    manager->StartSlowdown(0.5f, 0.1f);
    EXPECT_EQ(Take().size(), 6u);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Unscaled), 1.0f);
    EXPECT_TRUE(manager->IsSlow(T::Unscaled));
    manager->paused = true;
    // The 0.1 s deadline is well past, but a paused manager does not end slowdowns. Reset ends
    // them at once, paused or not.
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(manager->IsSlow(T::Menu));
    manager->Reset();
    EXPECT_EQ(Take(), (Seen{"end 0", "end 1", "end 2", "end 3", "end 4", "end 5"}));
    for (int channel = 0; channel < 5; ++channel)
        EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(static_cast<T>(channel)), 1.0f) << channel;
}

TEST_F(SlowdownManagerTest, RequestsAreIgnoredWhileLockedOrRefusedWhenNotTime) {
    // Two separate barriers are tried: first the manager's own one-second lock, then, once that
    // has run out, a TimeUtils lock held by another object. Neither request may start or announce
    // anything.
    manager->SetSlowLockTime(1.0f);
    manager->StartSlowdown(T::World, 0.5f, 1.0f);
    runtime.StepSeconds(1.0);
    auto* holder = Engine::GameObject::Create("holder");
    TimeUtils::SetTimeLock(holder);
    manager->StartSlowdown(T::World, 0.5f, 1.0f);
    TimeUtils::Unlock(holder);
    EXPECT_FALSE(manager->IsSlow(T::World));
    EXPECT_EQ(Take(), Seen{});

    // A NaN duration, a negative scale and a channel out of range each log one error and change
    // nothing. The valid request that follows must still work.
    manager->StartSlowdown(T::World, 0.5f, std::numeric_limits<float>::quiet_NaN());
    manager->StartSlowdown(T::World, -0.5f, 1.0f);
    manager->StartSlowdown(T::LastType, 0.5f, 1.0f);
    EXPECT_FALSE(manager->IsSlow(T::World));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 3);
    manager->StartSlowdown(T::World, 0.5f, 1.0f);
    EXPECT_TRUE(manager->IsSlow(T::World));
}

} // namespace
