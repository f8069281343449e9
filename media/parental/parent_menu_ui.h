#pragma once

// The parent area's layer: switches and "HH:mm" times for the daily play-time limit and the
// bedtime, stored under the same key paths the time-limit tracker reads, and a reset of all
// save data behind a confirmation.

#include "engine/assets/game_event.h"
#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GridLayoutGroup;
class InputField;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra::UI {
class SlideToggleButton;
}

namespace Veltra {

class ParentMenuUI : public UI::LayeredUI {
public:
    static constexpr const char* kDefaultTime = "23:59";
    static constexpr const char* kValidTimePattern = "^([01]?[0-9]|2[0-3]):[0-5][0-9]$";

    // Set in the editor.
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    Engine::Weak<Engine::GridLayoutGroup> downloadsGrid;
    Engine::Weak<UI::SlideToggleButton> playTimeEnabledToggle;
    Engine::Weak<Engine::InputField> playTimeInput;
    Engine::Weak<UI::SlideToggleButton> bedtimeEnabledToggle;
    Engine::Weak<Engine::InputField> bedtimeInput;
    std::string playTimeEnabledKey;
    std::string playTimeKey;
    Engine::Weak<Engine::GameEvent<void>> playtimeChangedEvent;
    std::string bedtimeEnabledKey;
    std::string bedtimeKey;
    Engine::Weak<Engine::GameEvent<void>> bedtimeChangedEvent;
    std::vector<Engine::Weak<Engine::GameObject>> ParentalControlUIElements;
    std::vector<Engine::Weak<Engine::GameObject>> PrintAndPlayUIElements;
    Engine::WiredEvent<> onResetFinished;

    std::string LayerID() const override { return "parent_menu"; }

    // Reads the four settings (storing their defaults) into the switches and inputs.
    void Activate(UI::LayeredUIController* controller) override;
    void OnSetPlayTimeLimitEnabled();
    void OnSetBedtimeEnabled();
    // Store the input's time when it is a time the tracker reads ("HH:mm"); a daily limit
    // must be at least a minute. The changed event is raised either way.
    void OnSetPlayTimeLimit();
    void OnSetBedtime();
    // Per-character filters: a colon as the third character, number characters elsewhere.
    static char OnPlayTimeValueChanged(const std::string& text, int charIndex, char addedChar);
    static char OnBedTimeValueChanged(const std::string& text, int charIndex, char addedChar);
    // End of an edit: an invalid time becomes "23:59" in the input (not stored).
    void ValidatePlayTimeInput(const std::string& text);
    void ValidateBedTimeInput(const std::string& text);
    static bool IsValidTime(std::string_view text);
    // Asks first; a yes clears the active slot, its file and the counts once no save runs.
    void OnResetData();
    void OnShowActivity(Engine::Object* asset);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static Engine::Routine ResetRoutine(Engine::Weak<ParentMenuUI> self);
    void StoreTime(Engine::InputField* input, const std::string& path, bool isLimit, const char* error,
                   Engine::GameEvent<void>* changed);
    void StoreSwitch(UI::SlideToggleButton* toggle, Engine::InputField* input, const std::string& path,
                     Engine::GameEvent<void>* changed);
    static char FilterTime(int charIndex, char addedChar);
    void ReadSettings();

    Engine::RoutineHandle _reset;
};

} // namespace Veltra
