#pragma once

// Enforces the parents' daily play-time limit and bedtime, set in the parent area. Kept across
// scenes: once a minute of game time it counts a played minute into the active slot (while the
// daily limit is on), saves, and checks both limits; it checks them too on every entry into a
// scene, the flags as the scene comes up and the popup once its loading screen is gone. While a limit holds it shows the time-limit popup on each entry into a play area and
// keeps the play-disabled flag that the menus read set in the slot.
//
// The settings live under dotted key paths of the active slot (chunk.key), the same as the
// parent menu's. Times of day are "HH:mm" in local time; a limit or bedtime text in any other
// form means no limit or no bedtime, with a warning.

#include "core/patterns/scene_manager.h"
#include "engine/async/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

class SaveGame;
class StorageChunk;

class TimeLimitTracker : public Patterns::SceneManager<TimeLimitTracker> {
public:
    // The stored values used, and stored, when a key is absent.
    static constexpr const char* kDefaultLimit = "23:59";
    static constexpr const char* kDefaultPlayedMinutes = "0";
    static constexpr const char* kDefaultBedtime = "24:00";
    // Seconds of game time per counted minute, and before the first check.
    static constexpr double kMinuteSeconds = 60;
    static constexpr double kFirstCheckDelay = 3;

    // Set in the editor.
    std::string playTimeEnabledKey;
    std::string playTimeLimitKey;
    std::string playedTimeKey;
    std::string playedDateKey;
    std::string bedtimeEnabledKey;
    std::string bedtimeKey;
    std::string playDisabledKey;
    // Scenes in which the popup is never shown (the menus, the hub).
    std::vector<std::string> noPopupScenes;
    // Saves the game after each counted minute and when the play-disabled flag changes.
    Engine::Weak<SaveGame> saveGame;

    bool running = true;

    bool PlayTimeExceeded() const { return playTimeExceeded; }
    bool PlayTimeEnabled() const { return playTimeEnabled; }
    bool BedtimeExceeded() const { return bedtimeExceeded; }
    bool BedTimeEnabled() const { return bedTimeEnabled; }
    bool ShowedPopup() const { return showedPopup; }
    int PlayedTimeInMinutes() const { return playedTimeInMinutes; }

    void CheckPlayTime();
    void CheckBedTime();
    void CheckDisablePlay();
    // The check and then CheckDisablePlay, once the active slot is known; nothing before.
    void CheckPlayTimeImmediate();
    void CheckBedTimeImmediate();
    bool InANoPopupScene() const;

    // Minutes of "HH:mm" (two hour digits 00 to 23, a colon, two minute digits 00 to 59); none
    // for any other text.
    static std::optional<int> ParseTimeOfDay(std::string_view text);
    // The local date at midnight as the played-date text.
    static std::string DateText(Engine::DateTime localMidnight);
    static Engine::DateTime LocalMidnight(Engine::DateTime local);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine CheckForTimeLimits(Engine::Weak<TimeLimitTracker> self);
    static Engine::Routine DelayCheckWhileLoading(Engine::Weak<TimeLimitTracker> self);
    static Engine::Routine SaveWhenNotLoading(Engine::Weak<TimeLimitTracker> self);
    void ActiveSceneChanged(Engine::Scene current, Engine::Scene next);
    // The chunk and key a path names in the active slot; false when there is none or it does not resolve.
    static bool Resolve(const std::string& path, std::shared_ptr<StorageChunk>& chunk, std::string& key);
    void ShowPopupOnce(bool exceeded);
    // A played date that is not today's (or cannot be read) starts today at 0 minutes; true then.
    bool StartNewDayIfDue();
    // A stored time that means no limit is warned about once per text.
    void WarnUnreadable(const char* what, const std::string& text, std::string& warned);
    void Save();

    Engine::RoutineHandle timeLimitRoutine;
    Engine::RoutineHandle _saving;
    Engine::RoutineHandle _delayCheck;
    bool storage = false;
    bool playTimeExceeded = false;
    bool playTimeEnabled = false;
    bool showedPopup = false;
    int playedTimeInMinutes = 0;
    bool bedtimeExceeded = false;
    bool bedTimeEnabled = false;
    bool _listening = false;
    // Checks that update the flags only, showing no popup.
    bool _quiet = false;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Token _sceneChanged = 0;
    std::string _warnedLimit;
    std::string _warnedBedtime;
};

} // namespace Veltra
