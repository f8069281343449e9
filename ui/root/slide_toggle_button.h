#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class Graphic;
}

namespace Veltra::UI {

// An on/off switch: the background takes the state's colour and one of two check objects shows.
class SlideToggleButton : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Graphic> buttonBackground;
    Engine::Weak<Engine::GameObject> buttonCheckOnObject;
    Engine::Weak<Engine::GameObject> buttonCheckOffObject;
    // The state taken at creation.
    bool startOn = true;
    Engine::Color onColor{1, 1, 1, 1};
    Engine::Color offColor{1, 1, 1, 1};

    bool IsOn() const { return _isOn; }
    // Refreshes the look also when the value does not change.
    void SetIsOn(bool on);
    // Bound to the widget's button in its template.
    void OnToggle() { SetIsOn(!_isOn); }

protected:
    void OnCreate() override { SetIsOn(startOn); }

private:
    void UpdateLook();

    bool _isOn = true;
};

} // namespace Veltra::UI
