#pragma once

// The older of the two parental limits: a clock in UTC (plus a debug offset) that counts the
// seconds played today into "__Time_and_Date" and enforces a bedtime and a maximum of hours a
// day kept in "ParentZone", by showing the popup of the ShowPopup component on its object.
// Played time is what this run has measured since its own start: hours between two runs are
// never counted, and a new day starts today's count at 0 once, raising the day event once (and
// the week event when a Monday was passed).

#include "core/patterns/scene_manager.h"
#include "engine/assets/game_event.h"
#include "engine/core/time.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

class StorageChunk;

class TimeDateManager : public Patterns::SceneManager<TimeDateManager> {
public:
    static constexpr const char* kChunk = "__Time_and_Date";
    static constexpr const char* kParentZone = "ParentZone";
    // Seconds of this run between two writes of the played time.
    static constexpr double kSaveInterval = 20;

    // Set in the editor.
    Engine::Weak<Engine::GameEvent<void>> _onDayPassed;
    Engine::Weak<Engine::GameEvent<void>> _onWeekPassed;
    int daysOffSet = 0;
    int hourOffSet = 0;
    int minOffSet = 0;
    // Scenes in which the limits' popup is not shown: in a menu its way out would lead back in.
    std::vector<std::string> noPopupScenes;

    // Once per run, after the save manager has an active slot; later calls reread the limits.
    void Initialize();
    void ReloadPerentData();
    void SaveTime();
    static std::string ConvertTimeToString(Engine::DateTime time);
    // The minimum date and time for a text that is not one.
    static Engine::DateTime ConvertStringToTime(std::string_view text);
    std::chrono::microseconds SecondsPassedSinceLogIn() const { return currentTime - previousLogOutTime; }
    std::chrono::microseconds TimeSinceLastLog() const { return SecondsPassedSinceLogIn(); }
    // Debug: moves the clock by the offset fields, and back.
    void SetTimeOffSet();
    void RemoveTimeOffSet();

    Engine::DateTime CurrentTime() const { return currentTime; }
    int MaxPlayTime() const { return maxPlayTime; }
    bool MaxPlayTimeActive() const { return maxPlayTimeActive; }
    int BedTimeHour() const { return bedTimeHour; }
    int BedTimeMin() const { return bedTimeMin; }
    bool BedTimeActive() const { return bedTimeActive; }
    Engine::GameEvent<void>* OnDayPassed() const { return _onDayPassed.Get(); }
    Engine::GameEvent<void>* OnWeekPassed() const { return _onWeekPassed.Get(); }
    float TimePlayedToday() const { return timePlayedToday; }
    // Seconds since Initialize took the entry time.
    double TimePlayedThisSession() const { return timePlayedThisSession; }
    // Whether a limit holds now.
    bool BedtimeReached() const;
    bool MaxPlayTimeReached() const;

protected:
    void OnUpdate() override;

private:
    std::shared_ptr<StorageChunk> ParentZone() const;
    // A day after `today`'s: today's count starts at 0 and the events are raised, once.
    void PassDay(Engine::DateTime now);
    void ShowLimitPopup();

    Engine::DateTime currentTime{};
    Engine::DateTime currentEntryTime{};
    Engine::DateTime previousLogOutTime{};
    // The day the count belongs to (midnight UTC of the clock).
    Engine::DateTime today{};
    int bedTimeHour = 22;
    int bedTimeMin = 0;
    bool bedTimeActive = false;
    int maxPlayTime = 5;
    bool maxPlayTimeActive = false;
    float timePlayedToday = 0;
    double timePlayedThisSession = 0;
    double timePlayedThisSessionDiff = 0;
    bool timeIsOffSetActive = false;
    std::chrono::microseconds timeOffSet{0};
    // The slot at Initialize, by index: an upgrade may replace the slot object itself.
    int lastSaveIndex = -1;
};

} // namespace Veltra
