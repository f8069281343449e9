#pragma once

// The settings screen of the older limits: a bedtime (hour and minute) and hours of play a day,
// each switched on and off, stored in "ParentZone" of the active slot, where the time-and-date
// manager reads them.

#include "engine/core/component.h"

namespace Engine {
class InputField;
}

namespace Veltra::UI {
class SlideToggleButton;
}

namespace Veltra {

class ParentTimeLimit : public Engine::Component {
public:
    // Stored when a switch is first turned on without a value.
    static constexpr int kDefaultBedTimeHour = 22;
    static constexpr int kDefaultBedTimeMin = 0;
    static constexpr int kDefaultMaxPlayTime = 5;

    // Set in the editor.
    Engine::Weak<Engine::InputField> bedTimeHour;
    Engine::Weak<Engine::InputField> bedTimeMin;
    Engine::Weak<Engine::InputField> maxPlayTime;
    // Shown on an input that is refused.
    Engine::Weak<Engine::GameObject> errorPopUp;
    Engine::Weak<UI::SlideToggleButton> maxPlayTimeActive;
    Engine::Weak<UI::SlideToggleButton> bedTimeActive;

    // An hour 0 to 23 and a minute 0 to 59, else the error and nothing stored.
    void UpdateBedTime();
    // Whole hours, 0 or more, else the error and nothing stored.
    void SetMaxPlayTime();
    void ToggleSetBedTime();
    void ToggleMaxPlayTime();

protected:
    void OnStart() override;

private:
    void ShowError();
};

} // namespace Veltra
