/*
 * Tests how play time is counted per day and how bedtime and the daily limit take hold, on a
 * simulated clock. Clock builds a save slot and a manager without initialising it, so a test can
 * first store what an earlier run would have left. Initialize then compares the stored time with
 * the clock, stepping the runtime adds play time, and the tests call SaveTime before they read the
 * count. Limits pass through the parent zone chunk, which the manager, the settings screen and the
 * quit code share.
 */
#include "media/parental/time_date_manager.h"

#include "engine/assets/asset.h"
#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/input_field.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/parent_time_limit.h"
#include "media/parental/quit_game.h"
#include "ui/root/slide_toggle_button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// 2026-01-05 is a Monday.
constexpr std::int64_t kMondayNoon = 1767614400;

// A save manager with slot 0 active and the manager beside it, on a clock that starts at `start`.
class Clock {
public:
    // The runtime is built with the start time before any object is created. Initialize is left to
    // the caller, because the stored save time and the limits' chunk may have to be filled first.
    // The listeners capture this, so a Clock must stay where it was built.
    explicit Clock(std::int64_t start) : runtime(Settings(start)) {
        saves = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        saves->SetActiveSlot(0);
        manager = GameObject::Create("TimeDateManager")->AddComponent<TimeDateManager>();
        manager->_onDayPassed = Assets::Create<GameEvent<void>>("DayPassed");
        manager->_onWeekPassed = Assets::Create<GameEvent<void>>("WeekPassed");
        manager->_onDayPassed->AddListener([this](Object*) { ++days; });
        manager->_onWeekPassed->AddListener([this](Object*) { ++weeks; });
    }
    std::shared_ptr<StorageChunk> Chunk(const char* id) { return saves->ActiveSlot()->Storage()->GetChunk(id); }
    // The last save as stored, `ago` before the clock's start.
    void LastSaved(std::chrono::seconds ago, float played) {
        // Counts back from the clock's present time, so call it before stepping. The text is in
        // the form the manager itself writes, such as 1/5/2026 12:00:00 PM.
        Chunk(TimeDateManager::kChunk)->SetString("_Last_Time_Save", DateText::Format(Time::UtcNow() - ago, "G"));
        Chunk(TimeDateManager::kChunk)->SetFloat("TimePlayedToday", played);
    }

    // Declared before the runtime, so it is built first and destroyed last and can capture what
    // the runtime logs at either end.
    LogCapture log;
    Runtime runtime;
    SaveManager* saves = nullptr;
    TimeDateManager* manager = nullptr;
    int days = 0, weeks = 0;

private:
    // Static because it runs in the initialiser list, before the other members are ready.
    static RuntimeSettings Settings(std::int64_t start) {
        RuntimeSettings settings;
        settings.utcStartUnixSeconds = start;
        return settings;
    }
};

TEST(TimeDateManagerTest, AFirstStartWritesTheEntryTimeAndNoTimePlayed) {
    Clock clock(kMondayNoon);
    clock.manager->Initialize();
    EXPECT_EQ(clock.Chunk(TimeDateManager::kChunk)->GetString("_Last_Time_Save"), "1/5/2026 12:00:00 PM");
    EXPECT_EQ(clock.Chunk(TimeDateManager::kChunk)->GetFloat("TimePlayedToday"), 0.0f);
    EXPECT_EQ(clock.days, 0);
}

// Only time in the program counts; a new day, at the start or during play, starts the count
// once and raises its events once.
TEST(TimeDateManagerTest, TodaysTimeCountsOnlyPlayAndStartsAgainOncePerNewDay) {
    struct Case {
        const char* name;
        std::chrono::seconds ago; // the last save before the start (12:00 on a Monday)
        const char* stored;       // "": the last save's text as written; else this text
        int days, weeks;          // events raised at the start
        float played;             // seconds counted 30 s into the run
    };
    using std::chrono::hours;
    // 500 s are stored before each start. On the same day the 30 s of the run are added, giving
    // 530; on a new day the 500 are dropped and 30 remain. The month-old case has the same day
    // number, 5, so comparing only the day of the month would miss it.
    const Case cases[] = {
        {"ThreeHoursAgoTheSameDay", hours(3), "", 0, 0, 530},
        {"YesterdaySunday", hours(24), "", 1, 1, 30},
        {"LastFridayInTheWeekBefore", hours(0), "1/2/2026 12:00:00 PM", 1, 1, 30},
        {"AMonthAgoOnTheSameDayOfTheMonth", hours(0), "12/5/2025 12:00:00 PM", 1, 1, 30},
        {"AnUnreadableTimeIsNow", hours(0), "2026-01-05 12:00", 0, 0, 530},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock(kMondayNoon);
        clock.LastSaved(std::chrono::duration_cast<std::chrono::seconds>(c.ago), 500);
        // Replaces only the time written by LastSaved; the 500 s stay stored.
        if (*c.stored) clock.Chunk(TimeDateManager::kChunk)->SetString("_Last_Time_Save", c.stored);
        clock.manager->Initialize();
        EXPECT_EQ(clock.days, c.days);
        EXPECT_EQ(clock.weeks, c.weeks);
        clock.runtime.StepSeconds(30);
        clock.manager->SaveTime();
        EXPECT_NEAR(clock.manager->TimePlayedToday(), c.played, 0.5f);
        EXPECT_EQ(clock.days, c.days) << "no further day within the run";
    }
}

TEST(TimeDateManagerTest, MidnightDuringPlayStartsTheCountOnceAndAMondayTheWeek) {
    Clock clock(kMondayNoon - 12 * 3600 - 10); // Sunday 23:59:50
    clock.manager->Initialize();
    clock.runtime.StepSeconds(8);
    clock.manager->SaveTime();
    EXPECT_NEAR(clock.manager->TimePlayedToday(), 8, 0.1f);
    // 8 s after 23:59:50 is 23:59:58, and 30 s more is 00:00:28. The new count must therefore be
    // near 28, where a count that had not started again would show 38.
    clock.runtime.StepSeconds(30);
    clock.manager->SaveTime();
    EXPECT_EQ(clock.days, 1);
    EXPECT_EQ(clock.weeks, 1);
    EXPECT_LT(clock.manager->TimePlayedToday(), 29) << "Sunday's seconds are Sunday's";
    EXPECT_GT(clock.manager->TimePlayedToday(), 27);
}

TEST(TimeDateManagerTest, TheLimitsComeFromTheParentZoneAndHoldFromTheirTime) {
    Clock clock(kMondayNoon - 2 * 3600); // 10:00
    clock.manager->Initialize();
    EXPECT_FALSE(clock.manager->BedTimeActive()) << "without settings both are off";
    auto zone = clock.Chunk(TimeDateManager::kParentZone);
    zone->SetInt("BedTimeHour", 10);
    zone->SetInt("BedTimeMin", 1);
    zone->SetBool("BedTimeToggle", true);
    zone->SetInt("MaxPlayTime", 1);
    zone->SetBool("MaxPlayTimeToggle", true);
    // The zone was filled after Initialize, so the manager has to read it again before the limits
    // apply.
    clock.manager->ReloadPerentData();
    EXPECT_FALSE(clock.manager->BedtimeReached());
    // 61 s after 10:00:00 is 10:01:01, just past the bedtime of 10:01, while the play limit of 1
    // hour is still far off.
    clock.runtime.StepSeconds(61);
    EXPECT_TRUE(clock.manager->BedtimeReached());
    EXPECT_FALSE(clock.manager->MaxPlayTimeReached());
    // Sixty frames of 60 s add 3600 s to the 61 already played, 3661 in all, which passes the
    // limit of 3600 without running an hour of short frames.
    for (int i = 0; i < 60; ++i) clock.runtime.Step(60);
    clock.manager->SaveTime();
    EXPECT_TRUE(clock.manager->MaxPlayTimeReached());

    clock.saves->ActiveSlot()->Storage()->ClearChunks();
    clock.manager->ReloadPerentData();
    EXPECT_FALSE(clock.manager->BedtimeReached()) << "a cleared slot has no limits";
}

// The settings screen of these limits refuses what would be no time of day or a negative limit.
TEST(TimeDateManagerTest, TheSettingsScreenStoresOnlyTimesOfDayAndWholeHours) {
    Clock clock(kMondayNoon);
    clock.manager->Initialize();
    GameObject* screen = GameObject::Create("Screen");
    auto* limits = screen->AddComponent<ParentTimeLimit>();
    auto field = [](const char* name) { return GameObject::Create(name)->AddComponent<InputField>(); };
    limits->bedTimeHour = field("Hour");
    limits->bedTimeMin = field("Minute");
    limits->maxPlayTime = field("Hours");
    limits->bedTimeActive = GameObject::Create("BedSwitch")->AddComponent<UI::SlideToggleButton>();
    limits->maxPlayTimeActive = GameObject::Create("HoursSwitch")->AddComponent<UI::SlideToggleButton>();
    GameObject* error = GameObject::Create("Error");
    // Hidden at the start, so finding it active later shows that the screen raised it.
    error->SetActive(false);
    limits->errorPopUp = error;
    auto zone = clock.Chunk(TimeDateManager::kParentZone);

    struct Entry {
        const char* hour;
        const char* minute;
        bool stored;
    };
    // The refused entries come first because the check is on whether the key exists: once 21:45 is
    // stored, the key stays. 23:60 and 7:x have a valid hour, yet no hour may be stored, so the
    // pair is accepted or refused as a whole.
    for (const Entry& e : {Entry{"24", "0", false}, Entry{"23", "60", false}, Entry{"-1", "0", false},
                           Entry{"7", "x", false}, Entry{"21", "45", true}}) {
        SCOPED_TRACE(std::string(e.hour) + ":" + e.minute);
        error->SetActive(false);
        limits->bedTimeHour->SetText(e.hour);
        limits->bedTimeMin->SetText(e.minute);
        limits->UpdateBedTime();
        EXPECT_EQ(error->ActiveSelf(), !e.stored);
        EXPECT_EQ(zone->HasKey("BedTimeHour"), e.stored);
    }
    EXPECT_EQ(zone->GetInt("BedTimeMin"), 45);

    error->SetActive(false);
    limits->maxPlayTime->SetText("-2");
    limits->SetMaxPlayTime();
    EXPECT_TRUE(error->ActiveSelf());
    EXPECT_FALSE(zone->HasKey("MaxPlayTime"));

    // The switch is set before its handler is called, as the handler acts on the switch's state.
    // No limit has been stored, because -2 was refused, so turning it on must store the default.
    limits->maxPlayTimeActive->SetIsOn(true);
    limits->ToggleMaxPlayTime();
    EXPECT_EQ(zone->GetInt("MaxPlayTime"), ParentTimeLimit::kDefaultMaxPlayTime);
    EXPECT_TRUE(clock.manager->MaxPlayTimeActive());
    limits->bedTimeActive->SetIsOn(true);
    limits->ToggleSetBedTime();
    EXPECT_TRUE(clock.manager->BedTimeActive());
    // 21 comes from the one accepted entry, 21:45. The test does not call ReloadPerentData here,
    // so the toggle itself has to bring the manager up to date.
    EXPECT_EQ(clock.manager->BedTimeHour(), 21);

    // Must turn off both limits in the running manager and also the stored bedtime switch, or the
    // next reload would bring the bedtime back.
    screen->AddComponent<QuitGame>()->CnacelPerentLock();
    EXPECT_FALSE(clock.manager->BedTimeActive());
    EXPECT_FALSE(clock.manager->MaxPlayTimeActive());
    EXPECT_FALSE(zone->GetBool("BedTimeToggle"));
}

} // namespace
