#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/assets/game_event.h"
#include "engine/core/time.h"

namespace Veltra {

// Keeps the real-time clock and the time played today for the play-time limit.
class TimeDateManager : public Patterns::SceneManager<TimeDateManager> {
public:
    Engine::Weak<Engine::GameEvent<void>> _onDayPassed;
    Engine::Weak<Engine::GameEvent<void>> _onWeekPassed;

    // Needs a save manager with an active slot; start-up calls it on every pass.
    void Initialize();
    void SaveTime();
    Engine::DateTime CurrentTime() const { return currentTime; }
    float TimePlayedToday() const { return timePlayedToday; }
    // Seconds since Initialize took the entry time.
    double TimePlayedThisSession() const { return timePlayedThisSession; }

protected:
    void OnUpdate() override;

private:
    Engine::DateTime currentTime{};
    Engine::DateTime currentEntryTime{};
    Engine::DateTime previousLogOutTime{};
    float timePlayedToday = 0;
    double timePlayedThisSession = 0;
    // The slot at Initialize, by index: an upgrade may replace the slot object itself.
    int lastSaveIndex = -1;
};

} // namespace Veltra
