/*
 * Checks the shared time state: a scale per channel, a pause flag, a lock that restricts who may
 * change scales, and the change events. Tests set scales, step the runtime by a known amount and
 * compare the resulting deltas. The state belongs to the current runtime, so the fixture creates
 * one for each test. Lock tests tie ownership to game objects and destroy them to see it released.
 * A final table covers parsing of hour and minute text.
 */
#include "core/time/time_utils.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Veltra;
using Engine::LogLevel;
using T = TimeScaleType;

class TimeUtilsTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::LogCapture log;
};

TEST_F(TimeUtilsTest, ChannelsScaleAndPause) {
    runtime.Step(0.1);
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Player), 0.1f);

    TimeUtils::SetTimeScale(T::Global, 0.5f);
    TimeUtils::SetTimeScale(T::Menu, 0.5f);
    // Setting Unscaled has no effect; its scale is read back as 1 below.
    TimeUtils::SetTimeScale(T::Unscaled, 0.5f);
    runtime.Step(0.1);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Global), 0.5f);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Unscaled), 1.0f);
    // For a 0.1 s frame, Player gets 0.1 * 0.5 = 0.05 from the global scale, and Menu 0.1 * 0.5 *
    // 0.5 = 0.025 from both. Global and Unscaled report the plain 0.1.
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Player), 0.05f);
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Menu), 0.025f);
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Global), 0.1f);
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Unscaled), 0.1f);
    // Menu's fixed step is Global's 0.02 times Menu's own 0.5; the global scale is not multiplied
    // in as it is for the frame delta.
    EXPECT_FLOAT_EQ(TimeUtils::GetFixedDeltaTime(T::Menu), 0.01f);
    EXPECT_FLOAT_EQ(TimeUtils::GetFixedDeltaTime(T::Global), 0.02f);

    int pauseEvents = 0;
    TimeUtils::OnPauseChanged().Add([&] { ++pauseEvents; });
    TimeUtils::SetPaused(true);
    // Repeating the current state raises no second event.
    TimeUtils::SetPaused(true);
    EXPECT_EQ(pauseEvents, 1);
    for (T channel : {T::Player, T::Enemy, T::Menu, T::World, T::Global})
        EXPECT_EQ(TimeUtils::GetDeltaTime(channel), 0.0f) << static_cast<int>(channel);
    // While paused, Unscaled still has a frame delta, but its fixed delta is 0 like the others.
    EXPECT_FLOAT_EQ(TimeUtils::GetDeltaTime(T::Unscaled), 0.1f);
    EXPECT_EQ(TimeUtils::deltaTime(), 0.0f);
    EXPECT_EQ(TimeUtils::fixedDeltaTime(), 0.0f);
    EXPECT_EQ(TimeUtils::GetFixedDeltaTime(T::Unscaled), 0.0f);
}

TEST_F(TimeUtilsTest, ScaleChangesAreAnnouncedOnce) {
    std::vector<T> changed;
    TimeUtils::OnTimeScaleChanged().Add([&](T type) { changed.push_back(type); });
    TimeUtils::SetTimeScale(T::World, 0.5f);
    TimeUtils::SetTimeScale(T::World, 0.5f);
    // Global is already 1, so of the four calls only World to 0.5 and Global to 2 are reported.
    TimeUtils::SetTimeScale(T::Global, 1.0f);
    TimeUtils::SetTimeScale(T::Global, 2.0f);
    EXPECT_EQ(changed, (std::vector<T>{T::World, T::Global}));
}

TEST_F(TimeUtilsTest, ALockLetsOnlyItsHolderChangeScales) {
    auto* a = Engine::GameObject::Create("a");
    auto* b = Engine::GameObject::Create("b");
    EXPECT_TRUE(TimeUtils::SetTimeLock(a));
    // Neither another object nor a call without a holder gets past the lock, so World stays at 1
    // until the holder itself asks.
    TimeUtils::SetTimeScale(T::World, 0.5f, b);
    TimeUtils::SetTimeScale(T::World, 0.5f);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::World), 1.0f);
    TimeUtils::SetTimeScale(T::World, 0.5f, a);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::World), 0.5f);

    // Locking again with the same holder succeeds and needs no second Unlock: the single one below
    // frees it. The attempts by b fail and leave a as holder.
    EXPECT_TRUE(TimeUtils::SetTimeLock(a));
    EXPECT_FALSE(TimeUtils::SetTimeLock(b));
    EXPECT_FALSE(TimeUtils::Unlock(b));
    EXPECT_TRUE(TimeUtils::IsLocked());
    EXPECT_EQ(TimeUtils::LockedObject(), a);
    EXPECT_TRUE(TimeUtils::Unlock(a));
    EXPECT_FALSE(TimeUtils::IsLocked());
    EXPECT_EQ(TimeUtils::LockedObject(), nullptr);
    TimeUtils::SetTimeScale(T::World, 0.25f, b);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::World), 0.25f);
}

TEST_F(TimeUtilsTest, ALockEndsWithItsHolder) {
    // Runs once with immediate destruction and once with deferred, where the lock must last until
    // the next step removes the holder.
    for (bool deferred : {false, true}) {
        auto* holder = Engine::GameObject::Create("holder");
        auto* other = Engine::GameObject::Create("other");
        ASSERT_TRUE(TimeUtils::SetTimeLock(holder));
        if (deferred) {
            Engine::Object::Destroy(holder);
            EXPECT_TRUE(TimeUtils::IsLocked()) << "held until the holder is gone";
            runtime.Step();
        } else {
            Engine::Object::DestroyImmediate(holder);
        }
        EXPECT_FALSE(TimeUtils::IsLocked());
        EXPECT_EQ(TimeUtils::LockedObject(), nullptr);
        TimeUtils::SetTimeScale(T::World, 0.5f);
        EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::World), 0.5f);
        // The released lock can be taken by someone else, so no trace of the old holder remains.
        EXPECT_TRUE(TimeUtils::SetTimeLock(other));
        EXPECT_TRUE(TimeUtils::Unlock(other));
        // Puts World back to 1 so that the second round's change to 0.5 proves something.
        TimeUtils::SetTimeScale(T::World, 1.0f);
    }
}

TEST_F(TimeUtilsTest, StateStartsAfreshWithEachRuntime) {
    TimeUtils::SetTimeScale(T::World, 0.5f);
    TimeUtils::SetPaused(true);
    {
        // A nested runtime starts unpaused and at scale 1 although the outer one is still alive
        // with other values.
        Engine::Runtime next;
        EXPECT_FALSE(TimeUtils::Paused());
        EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::World), 1.0f);
    }
}

TEST_F(TimeUtilsTest, ScalesThatAreNotTimeAreRefused) {
    int changes = 0;
    TimeUtils::OnTimeScaleChanged().Add([&](T) { ++changes; });
    // Three bad values on two channels give the six errors counted below; no event fires and the
    // scales stay at 1.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        TimeUtils::SetTimeScale(T::Player, bad);
        TimeUtils::SetTimeScale(T::Global, bad);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(TimeUtils::GetTimeScale(T::Player), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 6);

    // LastType is 6, one past the real channels; asking for its delta logs an error and yields 0.
    EXPECT_EQ(TimeUtils::GetDeltaTime(T::LastType), 0.0f);
    EXPECT_TRUE(log.Contains("[TimeUtils] 6 is not a time-scale channel", LogLevel::Error));
}

TEST_F(TimeUtilsTest, ParsesHoursAndMinutes) {
    // A part that cannot be read becomes 0 while the other is kept, so x:30 gives 0 and 30. An
    // out-of-range part is returned as read, as in 24:00, but the result is false. Text without
    // exactly one colon gives 0 for both.
    struct Case {
        const char* text;
        bool valid;
        int hour;
        int min;
    } cases[] = {
        {"0:00", true, 0, 0},    {"23:59", true, 23, 59}, {" +7 : 05 ", true, 7, 5}, {"-0:0", true, 0, 0},
        {"24:00", false, 24, 0}, {"12:60", false, 12, 60}, {"1200", false, 0, 0},     {"1:2:3", false, 0, 0},
        {"x:30", false, 0, 30},  {":", false, 0, 0},       {"9:3a", false, 9, 0},     {"99999999999:1", false, 0, 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that both outputs are written even when parsing fails.
        int hour = -1;
        int min = -1;
        EXPECT_EQ(TimeUtils::TryParseTime(c.text, hour, min), c.valid) << c.text;
        EXPECT_EQ(hour, c.hour) << c.text;
        EXPECT_EQ(min, c.min) << c.text;
        EXPECT_EQ(TimeUtils::IsValidTime(c.text), c.valid) << c.text;
    }
}

} // namespace
