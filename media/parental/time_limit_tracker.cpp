/*
 * Counts the minutes played per local day in the save slot and turns that count and a bedtime into
 * a popup and a stored play-disabled flag. One routine waits for an active slot, then repeats:
 * check, wait a minute, count it, save. A scene change also runs the checks, at once without the
 * popup and again with it when the loading screen is gone. Each check rereads its settings from
 * the slot, so a change by a parent is picked up. CheckDisablePlay must come after the other two,
 * because it combines the flags they leave.
 */
#include "media/parental/time_limit_tracker.h"

#include "engine/core/date_text.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/areas/area_switch.h"
#include "flow/loading/loading_ui.h"
#include "flow/save/save_game.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "ui/popups/popup_template_ui.h"

#include <algorithm>
#include <charconv>

namespace Veltra {

using Engine::Debug;

namespace {

bool HasActiveSlot() { return SaveManager::Exists() && SaveManager::Instance() && SaveManager::Instance()->ActiveSlot(); }

// A missing loading screen counts as hidden, so a wait on it ends.
bool LoadingScreenVisible() {
    Loading::LoadingUI* screen = Loading::LoadingUI::Exists() ? Loading::LoadingUI::Instance() : nullptr;
    return screen && screen->IsVisible();
}

// A whole decimal count; none for anything else.
std::optional<int> ParseCount(std::string_view text) {
    // "45" gives 45; "4.5", "45 " and an empty text give none. A minus sign is accepted, so the
    // caller has to bound the result.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool SameDate(Engine::DateTime a, Engine::DateTime b) {
    // Compares calendar fields only, so the time of day does not matter.
    const Engine::CivilTime x = Engine::DateText::ToCivil(a), y = Engine::DateText::ToCivil(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

} // namespace

void TimeLimitTracker::OnStart() { timeLimitRoutine = Engine::StartRoutine(this, CheckForTimeLimits(this)); }

void TimeLimitTracker::OnDestroy() {
    running = false;
    Engine::StopRoutine(timeLimitRoutine);
    // The handler exists only once the routine has found a slot, hence the flag. Left in place, it
    // would stay registered after this object is gone.
    if (_listening) Engine::Scenes::ActiveSceneChanged().Remove(_sceneChanged);
    _listening = false;
    SceneManager::OnDestroy();
}

Engine::Routine TimeLimitTracker::CheckForTimeLimits(Engine::Weak<TimeLimitTracker> self) {
    // The tracker can be destroyed while the routine sleeps, so the weak reference is tested again
    // after a wait before it is used.
    while (self && !HasActiveSlot()) {
        auto frameEnd = Engine::WaitEndOfFrame();
        co_await frameEnd;
    }
    if (!self) co_return;
    // Opens the checks to the scene-change paths, which do nothing with the slot before this.
    self->storage = true;
    self->_sceneChanged = Engine::Scenes::ActiveSceneChanged().Add(
        [tracker = self](Engine::Scene current, Engine::Scene next) {
            if (tracker) tracker->ActiveSceneChanged(current, next);
        });
    self->_listening = true;
    auto first = Engine::WaitSeconds(kFirstCheckDelay);
    co_await first;
    while (self && self->running) {
        self->CheckPlayTime();
        self->CheckBedTime();
        self->CheckDisablePlay();
        // Once no limit holds, for instance after a parent raised it, the popup is armed again for
        // the next time one is reached.
        if (self->showedPopup && !self->playTimeExceeded && !self->bedtimeExceeded) self->showedPopup = false;
        auto minute = Engine::WaitSeconds(kMinuteSeconds);
        co_await minute;
        // With the limit off the minute is not counted. The loop goes back to the checks, which
        // notice when it is switched on.
        if (!self || !self->playTimeEnabled) continue;
        std::shared_ptr<StorageChunk> chunk;
        std::string key;
        // A minute that ends past midnight is the new day's first.
        if (self->StartNewDayIfDue()) self->playedTimeInMinutes = 0;
        // With 84 minutes stored, a wait from 23:59:30 to 00:00:30 ends with a count of 1, not 85.
        // The result must reach the chunk, since the next CheckPlayTime reads it back from there.
        self->playedTimeInMinutes += 1;
        if (Resolve(self->playedTimeKey, chunk, key)) chunk->SetString(key, std::to_string(self->playedTimeInMinutes));
        if (Resolve(self->playedDateKey, chunk, key))
            chunk->SetString(key, DateText(LocalMidnight(Engine::Time::LocalNow())));
        self->Save();
    }
}

void TimeLimitTracker::ActiveSceneChanged(Engine::Scene, Engine::Scene) {
    // The flags at once, before the new scene's menu reads the play-disabled one: a new day (or a
    // limit a parent raised) has play on in the next day's first menu. The popup waits below.
    if (storage) {
        // Quiet checks still update and save the flags, but ShowPopupOnce returns without showing
        // or marking anything.
        _quiet = true;
        CheckPlayTime();
        CheckBedTime();
        CheckDisablePlay();
        _quiet = false;
    }
    // A further scene change replaces the wait of the one before, so a chain of loads ends in a
    // single delayed check.
    Engine::StopRoutine(_delayCheck);
    _delayCheck = Engine::StartRoutine(this, DelayCheckWhileLoading(this));
}

Engine::Routine TimeLimitTracker::DelayCheckWhileLoading(Engine::Weak<TimeLimitTracker> self) {
    while (LoadingScreenVisible()) {
        auto frameEnd = Engine::WaitEndOfFrame();
        co_await frameEnd;
    }
    if (!self || self->InANoPopupScene()) co_return;
    // Gives the main routine one more frame to find the slot; if it has not, the two calls below
    // return by themselves.
    if (!self->storage) {
        auto frame = Engine::NextFrame();
        co_await frame;
        if (!self) co_return;
    }
    // Each entry into a play area while a limit holds shows the popup again: no way into play
    // stays open for the rest of the day.
    self->showedPopup = false;
    // When both limits hold, this call shows the popup and marks it, so the next one does not show
    // a second.
    self->CheckPlayTimeImmediate();
    self->CheckBedTimeImmediate();
}

void TimeLimitTracker::CheckPlayTimeImmediate() {
    if (!storage) return;
    CheckPlayTime();
    CheckDisablePlay();
}

void TimeLimitTracker::CheckBedTimeImmediate() {
    if (!storage) return;
    CheckBedTime();
    CheckDisablePlay();
}

void TimeLimitTracker::CheckPlayTime() {
    // Cleared first, so every early return below leaves the limit as not reached.
    playedTimeInMinutes = 0;
    playTimeExceeded = false;
    playTimeEnabled = false;
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!Resolve(playTimeEnabledKey, chunk, key)) return;
    playTimeEnabled = chunk->GetBool(key, false);
    if (!playTimeEnabled) return;
    // An unreadable or negative count is taken as 0.
    if (Resolve(playedTimeKey, chunk, key))
        playedTimeInMinutes = std::max(0, ParseCount(chunk->GetString(key, kDefaultPlayedMinutes)).value_or(0));
    // Comes after the read, because the count just read may belong to an earlier day; the call
    // resets the stored one, this line the copy in memory.
    if (StartNewDayIfDue()) playedTimeInMinutes = 0;
    if (!Resolve(playTimeLimitKey, chunk, key)) return;
    const std::string text = chunk->GetString(key, kDefaultLimit);
    // The limit is a length of time written like a clock time: "01:30" is 90 minutes, reached at a
    // count of 90 and not at 89.
    const std::optional<int> limit = ParseTimeOfDay(text);
    if (!limit) {
        WarnUnreadable("daily limit", text, _warnedLimit);
        return;
    }
    playTimeExceeded = playedTimeInMinutes >= *limit;
    ShowPopupOnce(playTimeExceeded);
}

bool TimeLimitTracker::StartNewDayIfDue() {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    // Without a place for the date no day can be told from another, so the count is left alone.
    if (!Resolve(playedDateKey, chunk, key)) return false;
    // Whole dates: a day a month or a year later is a new day too. An unreadable date is one.
    const Engine::DateTime today = LocalMidnight(Engine::Time::LocalNow());
    // A slot without a date reads as 1 January 2000, which differs from today and so starts a new
    // day.
    const std::optional<Engine::DateTime> played =
        Engine::DateText::ParseExact(chunk->GetString(key, DateText(Engine::DateText::FromCivil({2000, 1, 1}))), "G");
    if (played && SameDate(*played, today)) return false;
    // Once: the new date is stored with the count it starts.
    chunk->SetString(key, DateText(today));
    std::shared_ptr<StorageChunk> minutes;
    std::string minutesKey;
    if (Resolve(playedTimeKey, minutes, minutesKey)) minutes->SetString(minutesKey, "0");
    return true;
}

void TimeLimitTracker::CheckBedTime() {
    bedtimeExceeded = false;
    bedTimeEnabled = false;
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!Resolve(bedtimeEnabledKey, chunk, key)) return;
    bedTimeEnabled = chunk->GetBool(key, false);
    if (!bedTimeEnabled || !Resolve(bedtimeKey, chunk, key)) return;
    const std::string text = chunk->GetString(key, kDefaultBedtime);
    const std::optional<int> bedtime = ParseTimeOfDay(text);
    if (!bedtime) {
        WarnUnreadable("bedtime", text, _warnedBedtime);
        return;
    }
    // From the bedtime until midnight.
    const Engine::CivilTime now = Engine::DateText::ToCivil(Engine::Time::LocalNow());
    // Both sides are minutes since midnight: "21:30" is 1290, so 21:29 (1289) is still free and
    // 21:30 is not. At midnight the left side falls back to 0.
    bedtimeExceeded = now.hour * 60 + now.minute >= *bedtime;
    ShowPopupOnce(bedtimeExceeded);
}

void TimeLimitTracker::CheckDisablePlay() {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!Resolve(playDisabledKey, chunk, key)) return;
    const bool stored = chunk->GetBool(key, false);
    // Either limit is enough, so lifting one does not turn play on while the other holds.
    const bool disabled = bedtimeExceeded || playTimeExceeded;
    // Writes and saves only on a change; otherwise each check would ask for a save.
    if (stored == disabled) return;
    chunk->SetBool(key, disabled);
    // In the slot file at once: a child who quits now finds play off at the next start.
    Save();
}

bool TimeLimitTracker::InANoPopupScene() const {
    const std::string active = Engine::Scenes::GetActive().Name();
    for (const std::string& scene : noPopupScenes)
        if (scene == active) return true;
    return false;
}

std::optional<int> TimeLimitTracker::ParseTimeOfDay(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The length is tested first, so the indexing stays inside the text. "09:30" gives 570; "9:30"
    // and "24:00" give none.
    if (text.size() != 5 || text[2] != ':' || !digit(text[0]) || !digit(text[1]) || !digit(text[3]) || !digit(text[4]))
        return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

std::string TimeLimitTracker::DateText(Engine::DateTime localMidnight) { return Engine::DateText::Format(localMidnight, "G"); }

Engine::DateTime TimeLimitTracker::LocalMidnight(Engine::DateTime local) {
    Engine::CivilTime civil = Engine::DateText::ToCivil(local);
    civil.hour = civil.minute = civil.second = civil.millisecond = 0;
    return Engine::DateText::FromCivil(civil);
}

// `chunk` and `key` may be used only after a true result. The slot is looked up on each call, so a
// path leads into whichever slot is active at the time.
bool TimeLimitTracker::Resolve(const std::string& path, std::shared_ptr<StorageChunk>& chunk, std::string& key) {
    if (path.empty() || !HasActiveSlot()) return false;
    StorageContainer* container = SaveManager::Instance()->ActiveSlot()->Storage();
    return container && container->TryGetChunkFromPath(path, chunk, key) && chunk;
}

void TimeLimitTracker::ShowPopupOnce(bool exceeded) {
    if (_quiet || showedPopup || !exceeded || InANoPopupScene()) return;
    UI::PopupTemplateUI* popups = UI::PopupTemplateUI::Exists() ? UI::PopupTemplateUI::Instance() : nullptr;
    // The mark is set only after the popup was shown, so a failed attempt is made again at the
    // next check.
    if (!popups || !popups->ShowPopup(UI::PopupTemplateUI::TemplateType::TimeLimit)) {
        Debug::LogError("[TimeLimitTracker] could not show the time-limit popup");
        return;
    }
    showedPopup = true;
}

void TimeLimitTracker::WarnUnreadable(const char* what, const std::string& text, std::string& warned) {
    // The checks come back every minute, so the same unreadable text is logged once; a different
    // one is logged anew.
    if (warned == text) return;
    warned = text;
    Debug::LogWarning(Engine::format("[TimeLimitTracker] the stored {0} \"{1}\" is not a time HH:mm; there is no {0}",
                                     what, text));
}

void TimeLimitTracker::Save() {
    if (!saveGame) {
        Debug::LogError("[TimeLimitTracker] has no SaveGame to save the counted minutes with");
        return;
    }
    // A save still waiting for a load to end writes what the slot holds by then, so a second one
    // is not queued.
    if (_saving.IsRunning()) return;
    _saving = Engine::StartRoutine(this, SaveWhenNotLoading(this));
}

Engine::Routine TimeLimitTracker::SaveWhenNotLoading(Engine::Weak<TimeLimitTracker> self) {
    // An area being loaded is in no state to be saved; its own save ran before it was left.
    while (internal::LoadInProgress()) {
        auto frame = Engine::NextFrame();
        co_await frame;
    }
    // The loop above touches no member, so the tracker is tested only here, once the load is over.
    if (!self) co_return;
    if (SaveGame* save = self->saveGame.Get()) save->Save();
}

} // namespace Veltra
