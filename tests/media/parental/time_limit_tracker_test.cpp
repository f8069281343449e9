#include "media/parental/time_limit_tracker.h"

#include "content/content.h"
#include "content/parental.h"
#include "content/scenes.h"
#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/ui/button.h"
#include "flow/areas/area_switch.h"
#include "flow/save/save_game.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/save_slot.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/parental/time_limit_popup_ui.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"
#include "ui/popups/popup_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Farmyard::Content;
using Farmyard::Testing::ArriveIn;
using Farmyard::Testing::TempFolder;
using Veltra::TimeLimitTracker;

// 2026-01-01 00:00 UTC; the runs' clocks start at a local time of that day (UTC+1 here).
constexpr std::int64_t kNewYear = 1767225600;
constexpr int kOffsetMinutes = 60;
constexpr std::int64_t At(int day, int hour, int minute) {
    return kNewYear + (day - 1) * 86400LL + hour * 3600LL + minute * 60LL - kOffsetMinutes * 60LL;
}

// One run of the program on `data`, its local clock starting at `start` (unix seconds).
class GameRun {
public:
    GameRun(const TempFolder& data, std::int64_t start) : runtime(Settings(data, start)) {
        RegisterAll();
        Engine::Scenes::Load(0);
        inMenu = ArriveIn(runtime, "MainMenu");
    }

    static Veltra::StorageContainer& Storage() { return *Veltra::SaveManager::Instance()->ActiveSlot()->Storage(); }
    static void Set(const char* path, const std::string& text) {
        std::shared_ptr<Veltra::StorageChunk> chunk;
        std::string key;
        ASSERT_TRUE(Storage().TryGetChunkFromPath(path, chunk, key));
        chunk->SetString(key, text);
    }
    static void SetOn(const char* path, bool on) {
        std::shared_ptr<Veltra::StorageChunk> chunk;
        std::string key;
        ASSERT_TRUE(Storage().TryGetChunkFromPath(path, chunk, key));
        chunk->SetBool(key, on);
    }
    static std::string Text(const char* path) { return Storage().GetString(path, ""); }
    static bool Flag(const char* path) { return Storage().GetBool(path, false); }
    static TimeLimitTracker* Tracker() { return TimeLimitTracker::Instance(); }
    static bool PopupShown() {
        for (auto* popup : Engine::FindObjectsOfType<Veltra::TimeLimitPopupUI>()) return Veltra::UI::PopupUI::IsShown(popup);
        return false;
    }
    // Frames until `done` holds, at most `seconds` of the clock. These runs span minutes of play:
    // a tenth of a second a frame keeps them short; the physics still takes its fixed steps.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        constexpr double kFrame = 0.1;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            runtime.Step(kFrame);
        }
        return done();
    }
    std::string LocalClock() const { return Engine::DateText::Format(Engine::Time::LocalNow(), "yyyy-MM-dd HH:mm"); }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    bool inMenu = false;

private:
    static Engine::RuntimeSettings Settings(const TempFolder& data, std::int64_t start) {
        Engine::RuntimeSettings settings;
        settings.dataPath = data.Path().string();
        settings.utcStartUnixSeconds = start;
        settings.utcOffsetMinutes = kOffsetMinutes;
        settings.drawHeadless = false; // nothing here reads what is drawn or mixed
        return settings;
    }
};

// The daily limit counts minutes of play across runs of one day, never the hours between them.
TEST(TimeLimitTrackerTest, ADaysLimitHoldsAcrossTwoRunsAndTheHoursBetweenAreNotCounted) {
    TempFolder data("farmyard_limits");
    {
        GameRun first(data, At(3, 9, 0));
        ASSERT_TRUE(first.inMenu);
        GameRun::SetOn(kPlayTimeEnabledKey, true);
        GameRun::Set(kPlayTimeLimitKey, "00:02");
        ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(first.runtime));
        ASSERT_TRUE(first.StepUntil([] { return GameRun::Tracker()->PlayedTimeInMinutes() == 1; }, 70));
        EXPECT_EQ(GameRun::Text(kPlayedTimeKey), "1");
        EXPECT_FALSE(GameRun::PopupShown());
        EXPECT_FALSE(GameRun::Flag(kPlayDisabledKey));
        Veltra::SaveOnQuit::QuitAndFinishSaving(first.runtime);
    }
    GameRun second(data, At(3, 14, 0));
    ASSERT_TRUE(second.inMenu);
    ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(second.runtime));
    EXPECT_TRUE(second.StepUntil([] { return GameRun::Tracker()->PlayedTimeInMinutes() == 1; }, 5))
        << "five hours away count nothing";
    ASSERT_TRUE(second.StepUntil([] { return GameRun::PopupShown(); }, 70));
    EXPECT_EQ(GameRun::Tracker()->PlayedTimeInMinutes(), 2);
    EXPECT_TRUE(GameRun::Flag(kPlayDisabledKey));
    // Already in the file: a child who quits now finds play off at the next start.
    second.runtime.StepFrames(30);
    Veltra::StorageContainer slot;
    ASSERT_EQ(Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded);
    EXPECT_TRUE(slot.GetBool(kPlayDisabledKey, false));
    EXPECT_EQ(second.log.CountLevel(Engine::LogLevel::Error), 0);
}

// The popup has no close button: Back on it returns to the main menu too, where play is off.
TEST(TimeLimitTrackerTest, ThePopupLeadsOnlyBackToTheMenuWherePlayIsOff) {
    TempFolder data("farmyard_limits");
    GameRun run(data, At(3, 9, 0));
    ASSERT_TRUE(run.inMenu);
    GameRun::SetOn(kPlayTimeEnabledKey, true);
    GameRun::Set(kPlayTimeLimitKey, "00:01");
    ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(run.runtime));
    ASSERT_TRUE(run.StepUntil([] { return GameRun::PopupShown(); }, 70));
    EXPECT_FALSE(Engine::FindObjectOfType<Veltra::TimeLimitPopupUI>()->HasCloseButton());
    Engine::InputInjector::KeyDown(Engine::KeyCode::Escape);
    run.runtime.Step();
    Engine::InputInjector::KeyUp(Engine::KeyCode::Escape);
    ASSERT_TRUE(ArriveIn(run.runtime, "MainMenu"));
    EXPECT_FALSE(Engine::GameObject::Find("Play")->GetComponent<Engine::Button>()->Interactable());
}

// Play turned off by yesterday's limit is on again in the next day's main menu.
TEST(TimeLimitTrackerTest, TheNextDaysFirstMenuHasPlayOn) {
    TempFolder data("farmyard_limits");
    {
        GameRun first(data, At(3, 9, 0));
        ASSERT_TRUE(first.inMenu);
        GameRun::SetOn(kPlayTimeEnabledKey, true);
        GameRun::Set(kPlayTimeLimitKey, "00:01");
        ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(first.runtime));
        ASSERT_TRUE(first.StepUntil([] { return GameRun::PopupShown(); }, 70));
        first.runtime.StepFrames(30);
    }
    GameRun second(data, At(4, 9, 0));
    ASSERT_TRUE(second.inMenu);
    EXPECT_TRUE(Engine::GameObject::Find("Play")->GetComponent<Engine::Button>()->Interactable());
    EXPECT_FALSE(GameRun::Flag(kPlayDisabledKey));
}

// A save the limits ask for while an area loads waits for the load to end.
TEST(TimeLimitTrackerTest, ASaveAskedForDuringALoadWaitsForIt) {
    TempFolder data("farmyard_limits");
    GameRun run(data, At(3, 21, 0));
    ASSERT_TRUE(run.inMenu);
    Farmyard::Testing::TapAt(run.runtime, Farmyard::Testing::kMenuPlay);
    ASSERT_TRUE(run.StepUntil([] { return Veltra::internal::LoadInProgress(); }, 5));
    GameRun::SetOn(kBedtimeEnabledKey, true);
    GameRun::Set(kBedtimeKey, "20:00");
    GameRun::Tracker()->CheckBedTimeImmediate();
    ASSERT_TRUE(GameRun::Flag(kPlayDisabledKey));
    while (Veltra::internal::LoadInProgress()) {
        EXPECT_FALSE(Veltra::SaveGame::AnySaveInProgress());
        run.runtime.Step();
    }
    ASSERT_TRUE(run.StepUntil([&data] {
        Veltra::StorageContainer slot;
        return Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")) == Veltra::SlotFile::ReadResult::Loaded &&
               slot.GetBool(kPlayDisabledKey, false);
    }, 2));
}

TEST(TimeLimitTrackerTest, ABedtimeHoldsFromItsMinuteUntilMidnight) {
    TempFolder data("farmyard_limits");
    GameRun run(data, At(3, 20, 28));
    ASSERT_TRUE(run.inMenu);
    GameRun::SetOn(kBedtimeEnabledKey, true);
    GameRun::Set(kBedtimeKey, "20:30");
    ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(run.runtime));
    ASSERT_TRUE(run.StepUntil([] { return GameRun::Tracker()->BedtimeExceeded(); }, 200));
    EXPECT_EQ(run.LocalClock().substr(11), "20:30");
    EXPECT_TRUE(GameRun::PopupShown());
    EXPECT_TRUE(GameRun::Flag(kPlayDisabledKey));
    // Past midnight, a minute's check clears it.
    for (int i = 0; i < 240 && run.LocalClock() < "2026-01-04 00:10"; ++i) run.runtime.Step(60);
    run.runtime.StepSeconds(61);
    EXPECT_FALSE(GameRun::Tracker()->BedtimeExceeded());
    EXPECT_FALSE(GameRun::Flag(kPlayDisabledKey));
}

// Midnight during play starts the new day's count once, with the first minute that ends in it.
TEST(TimeLimitTrackerTest, MidnightDuringPlayStartsTheCountAgainOnce) {
    TempFolder data("farmyard_limits");
    GameRun run(data, At(3, 23, 57));
    ASSERT_TRUE(run.inMenu);
    GameRun::SetOn(kPlayTimeEnabledKey, true);
    GameRun::Set(kPlayTimeLimitKey, "00:03");
    ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(run.runtime));
    ASSERT_TRUE(run.StepUntil([] { return GameRun::Tracker()->PlayedTimeInMinutes() == 2; }, 130));
    ASSERT_TRUE(run.StepUntil([&run] { return run.LocalClock() >= "2026-01-04 00:00"; }, 70));
    ASSERT_TRUE(run.StepUntil([] { return GameRun::Text(kPlayedTimeKey) == "1"; }, 70)) << "a new day, at 1";
    EXPECT_FALSE(GameRun::PopupShown()) << "the minutes before midnight are yesterday's";
    ASSERT_TRUE(run.StepUntil([] { return GameRun::PopupShown(); }, 130));
    EXPECT_EQ(GameRun::Text(kPlayedTimeKey), "3") << "counted on, not started again";
}

// What a stored text means when it is not a time the tracker reads.
TEST(TimeLimitTrackerTest, UnreadableStoredTimesAndDates) {
    struct Case {
        const char* limit;
        const char* bedtime;
        const char* playedDate;
        bool exceeded;      // play off
        int minutes;        // counted today after the check
        const char* warns;  // part of the warning, "" for none
    };
    const Case cases[] = {
        {"00:01", "20:00", "", false, 0, ""},           // no date yet: a new day at 0, bedtime later
        {"7:30", "20:00", "", false, 0, "daily limit"}, // would read as 0 minutes: no limit
        {"23:59", "24:00", "", false, 0, "bedtime"},    // no bedtime
        {"00:05", "20:00", "2000-1-1", false, 0, ""},   // unreadable: a new day
        {"00:05", "20:00", "today", true, 9, ""},
        {"00:05", "08:00", "today", true, 9, ""},       // past bedtime too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.bedtime + " " + c.playedDate);
        TempFolder data("farmyard_limits");
        GameRun run(data, At(3, 9, 0));
        ASSERT_TRUE(run.inMenu);
        // Past the tracker's first check, which finds the slot.
        run.runtime.StepSeconds(4);
        GameRun::SetOn(kPlayTimeEnabledKey, true);
        GameRun::SetOn(kBedtimeEnabledKey, true);
        GameRun::Set(kPlayTimeLimitKey, c.limit);
        GameRun::Set(kBedtimeKey, c.bedtime);
        GameRun::Set(kPlayedTimeKey, "9");
        const std::string today = TimeLimitTracker::DateText(TimeLimitTracker::LocalMidnight(Engine::Time::LocalNow()));
        if (std::string(c.playedDate) == "today") GameRun::Set(kPlayedDateKey, today);
        else if (*c.playedDate) GameRun::Set(kPlayedDateKey, c.playedDate);
        run.log.Clear();
        GameRun::Tracker()->CheckPlayTimeImmediate();
        GameRun::Tracker()->CheckBedTimeImmediate();
        EXPECT_EQ(GameRun::Flag(kPlayDisabledKey), c.exceeded);
        EXPECT_EQ(GameRun::Tracker()->PlayedTimeInMinutes(), c.minutes);
        EXPECT_EQ(GameRun::Text(kPlayedDateKey), today);
        if (*c.warns) EXPECT_TRUE(run.log.Contains(c.warns, Engine::LogLevel::Warning));
        else EXPECT_FALSE(run.log.Contains("[TimeLimitTracker]", Engine::LogLevel::Warning));
    }
}

} // namespace
