/*
 * Counts the seconds played on the current UTC day and tests the limits against that count and the
 * local time. Nothing runs until Initialize has found an active slot and noted its index. From
 * then on each update refreshes the clock, saves when enough play has gathered, handles a change
 * of day and tests the limits last. Measured play enters the day's count only in SaveTime, as the
 * difference between the session's length and the mark left by the previous save. The limits are a
 * copy that ReloadPerentData refreshes from the slot.
 */
#include "media/parental/time_date_manager.h"

#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/show_popup.h"
#include "ui/root/root_ui.h"

namespace Veltra {

namespace {

const char* const kLastSave = "_Last_Time_Save";
const char* const kPlayedToday = "TimePlayedToday";
const char* const kBedTimeHour = "BedTimeHour";
const char* const kBedTimeMin = "BedTimeMin";
const char* const kMaxPlayTime = "MaxPlayTime";
const char* const kBedTimeToggle = "BedTimeToggle";
const char* const kMaxPlayTimeToggle = "MaxPlayTimeToggle";

using Days = std::chrono::sys_days;

// Rounds down to midnight UTC, so 17:40 and 09:05 of one date compare equal.
Days DayOf(Engine::DateTime time) { return std::chrono::floor<std::chrono::days>(time); }

// The Monday that starts the week of `day`.
Days WeekOf(Days day) {
    // ISO weekdays run from Monday 1 to Sunday 7, so a Thursday (4) goes back 3 days and a Monday
    // goes back none.
    const unsigned fromMonday = std::chrono::weekday{day}.iso_encoding() - 1;
    return day - std::chrono::days{fromMonday};
}

double Seconds(std::chrono::microseconds span) { return std::chrono::duration<double>(span).count(); }

} // namespace

void TimeDateManager::Initialize() {
    // Once per run: a later pass through the hub keeps the run's count and rereads the limits.
    if (lastSaveIndex >= 0) {
        ReloadPerentData();
        return;
    }
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    if (!slot) {
        Engine::Debug::LogError("[TimeDateManager] needs a save manager with an active slot");
        return;
    }
    // One reading serves both, so the session starts at exactly 0.
    currentEntryTime = currentTime = Engine::Time::UtcNow();
    today = DayOf(currentTime);
    // Must be set before the SaveTime calls below, which find the slot by it; it also lets
    // OnUpdate start working.
    lastSaveIndex = slot->SlotIndex();
    StorageContainer& storage = *slot->Storage();
    if (storage.HasChunk(kChunk)) {
        auto chunk = storage.GetChunk(kChunk);
        const std::string text = chunk->HasKey(kLastSave) ? chunk->GetString(kLastSave) : std::string();
        // An unreadable time counts as now: nothing is made of a day it cannot tell.
        previousLogOutTime = Engine::DateText::ParseExact(text, "G").value_or(currentTime);
        timePlayedToday = chunk->HasKey(kPlayedToday) ? chunk->GetFloat(kPlayedToday) : 0.0f;
        // Any other day counts, also an earlier one after the clock was set back. The day event is
        // raised once however many days lie between. From a Sunday to the next Monday the week
        // event follows; from a Monday to the Sunday after it, it does not.
        if (DayOf(previousLogOutTime) != DayOf(today)) {
            const Days last = DayOf(previousLogOutTime);
            timePlayedToday = 0;
            if (auto* dayPassed = _onDayPassed.Get()) dayPassed->Raise(this);
            if (WeekOf(last) != WeekOf(DayOf(today)))
                if (auto* weekPassed = _onWeekPassed.Get()) weekPassed->Raise(this);
            // Stores the new day's time, so another start on the same day does not raise the
            // events again.
            SaveTime();
        }
    } else {
        timePlayedToday = 0;
        timePlayedThisSession = 0;
        previousLogOutTime = currentEntryTime;
        SaveTime();
    }
    ReloadPerentData();
}

std::shared_ptr<StorageChunk> TimeDateManager::ParentZone() const {
    SaveManager* saveManager = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    // Asked first so that reading the settings does not create the chunk; callers take null as no
    // settings.
    if (!storage || !storage->HasChunk(kParentZone)) return nullptr;
    return storage->GetChunk(kParentZone);
}

// A value whose key is missing or whose number is out of range keeps what it had before, at first
// 22:00, 5 hours and both limits off. Only a missing chunk switches the limits off outright.
void TimeDateManager::ReloadPerentData() {
    std::shared_ptr<StorageChunk> zone = ParentZone();
    if (!zone) {
        // No settings (a new or reset slot): the limits are off.
        bedTimeActive = false;
        maxPlayTimeActive = false;
        return;
    }
    if (zone->HasKey(kBedTimeHour) && zone->HasKey(kBedTimeMin)) {
        const int hour = zone->GetInt(kBedTimeHour), minute = zone->GetInt(kBedTimeMin);
        if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59) {
            bedTimeHour = hour;
            bedTimeMin = minute;
        } else {
            Engine::Debug::LogWarning("[TimeDateManager] the stored bedtime is not a time of day; kept the last one");
        }
    }
    if (zone->HasKey(kMaxPlayTime)) {
        const int hours = zone->GetInt(kMaxPlayTime);
        if (hours >= 0)
            maxPlayTime = hours;
        else
            Engine::Debug::LogWarning("[TimeDateManager] the stored play time is negative; kept the last one");
    }
    if (zone->HasKey(kBedTimeToggle)) bedTimeActive = zone->GetBool(kBedTimeToggle);
    if (zone->HasKey(kMaxPlayTimeToggle)) maxPlayTimeActive = zone->GetBool(kMaxPlayTimeToggle);
}

void TimeDateManager::SaveTime() {
    // Adds just the play since the last save: with a session of 60 seconds and a mark at 40, 20
    // are added. Moving the mark right after makes a second call in a row add nothing.
    timePlayedToday += static_cast<float>(timePlayedThisSession) - static_cast<float>(timePlayedThisSessionDiff);
    timePlayedThisSessionDiff = timePlayedThisSession;
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->GetSlot(lastSaveIndex) : nullptr;
    // The count and the mark have already moved on, so without a slot the seconds stay in memory
    // and go out with the next save that finds one.
    if (!slot) return;
    auto chunk = slot->Storage()->GetChunk(kChunk);
    chunk->SetFloat(kPlayedToday, timePlayedToday);
    // The next run compares this time with its own to tell whether a day has passed, so it is
    // written along with the count.
    chunk->SetString(kLastSave, ConvertTimeToString(currentTime));
}

std::string TimeDateManager::ConvertTimeToString(Engine::DateTime time) { return Engine::DateText::Format(time, "G"); }

Engine::DateTime TimeDateManager::ConvertStringToTime(std::string_view text) {
    return Engine::DateText::ParseExact(text, "G").value_or(Engine::DateText::MinValue());
}

void TimeDateManager::SetTimeOffSet() {
    // The old offset leaves the count before the new one enters, so calls do not pile up: 1 hour
    // followed by 2 hours leaves 7200 seconds added, not 10800.
    timePlayedToday -= static_cast<float>(Seconds(timeOffSet));
    timeOffSet = std::chrono::hours(24 * daysOffSet) + std::chrono::hours(hourOffSet) + std::chrono::minutes(minOffSet);
    currentTime = Engine::Time::UtcNow() + timeOffSet;
    timePlayedToday += static_cast<float>(Seconds(timeOffSet));
    timeIsOffSetActive = true;
    SaveTime();
}

void TimeDateManager::RemoveTimeOffSet() {
    timePlayedToday -= static_cast<float>(Seconds(timeOffSet));
    timeOffSet = std::chrono::microseconds{0};
    currentTime = Engine::Time::UtcNow();
    timeIsOffSetActive = false;
    // Measured afresh so that the save below includes the play up to this moment.
    timePlayedThisSession = Seconds(Engine::Time::UtcNow() - currentEntryTime);
    SaveTime();
}

bool TimeDateManager::BedtimeReached() const {
    if (!bedTimeActive) return false;
    // Local time without the debug offset, unlike the UTC day of the count. With a bedtime of
    // 22:00 this is false at 21:59, true from 22:00 and false again after midnight.
    const Engine::CivilTime local = Engine::DateText::ToCivil(Engine::Time::LocalNow());
    return local.hour > bedTimeHour || (local.hour == bedTimeHour && local.minute >= bedTimeMin);
}

bool TimeDateManager::MaxPlayTimeReached() const {
    // Hours to seconds: 5 gives 18000. The count moves only with a save, so the limit can be
    // noticed some 20 seconds late.
    return maxPlayTimeActive && timePlayedToday >= static_cast<float>(maxPlayTime) * 3600.0f;
}

void TimeDateManager::OnUpdate() {
    if (lastSaveIndex < 0) return;
    currentTime = Engine::Time::UtcNow() + timeOffSet;
    // From the run's own start on the unshifted clock: the last save may be days old, and the
    // debug offset is counted by the offset operations alone.
    timePlayedThisSession = Seconds(Engine::Time::UtcNow() - currentEntryTime);
    if (timePlayedThisSession - timePlayedThisSessionDiff > kSaveInterval) SaveTime();
    if (DayOf(currentTime) != DayOf(today)) PassDay(currentTime);
    // Tested after the day change, so yesterday's full count does not bring up the popup in the
    // new day's first frame.
    if (BedtimeReached() || MaxPlayTimeReached()) ShowLimitPopup();
}

void TimeDateManager::PassDay(Engine::DateTime now) {
    // Read before `today` is overwritten; the week comparison below needs the old day.
    const Days last = DayOf(today);
    today = DayOf(now);
    // What was played before midnight was yesterday's.
    timePlayedThisSessionDiff = timePlayedThisSession;
    timePlayedToday = 0;
    // With session and mark equal this adds nothing and stores 0 under the new day, before any
    // listener of the events runs.
    SaveTime();
    if (auto* dayPassed = _onDayPassed.Get()) dayPassed->Raise(this);
    if (WeekOf(last) != WeekOf(DayOf(today)))
        if (auto* weekPassed = _onWeekPassed.Get()) weekPassed->Raise(this);
}

void TimeDateManager::ShowLimitPopup() {
    const std::string active = Engine::Scenes::GetActive().Name();
    for (const std::string& scene : noPopupScenes)
        if (scene == active) return;
    // Shown again each frame while the limit holds; showing a shown popup changes nothing.
    auto* show = GetComponent<UI::ShowPopup>();
    // The popup comes from a component on the same object; without it or the popup interface the
    // limit shows nothing.
    if (!show || !UI::RootUI::Exists() || !UI::PopupTemplateUI::Exists()) return;
    show->Show();
}

} // namespace Veltra
