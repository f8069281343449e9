#pragma once

// Shows and hides a panel by running a value from 0 (hidden) to 1 (shown) over `Duration`
// seconds of game time along an easing curve:
//
//     tray->Transition->SetShowing(true);    // wakes the panel, runs the value up
//     tray->Transition->SetShowing(false);   // runs it down, then puts the panel to sleep
//
// A change midway turns the run round from where the value is. With an overshooting curve
// (Spring, Back, Elastic) the value leaves 0..1 on the way; it always ends exactly at 0 or 1.
// Subclasses turn the value into motion by overriding Value and SetValue.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "ui/easing/interpolation.h"

namespace Veltra::UI {

class UIBaseTransition : public Engine::Component {
public:
    // Seconds for a whole run; 0 (or less) lands at the end at once.
    float Duration = 0.5f;
    Veltra::UI::InterpelationType InterpelationType = Veltra::UI::InterpelationType::Lerp;

    virtual float Value() const { return _value; }
    virtual void SetValue(float value) { _value = value; }
    bool Showing() const { return _isShowing; }
    // True wakes an inactive panel at value 0 first.
    void SetShowing(bool showing);
    // Restarts the run toward the requested state from the current value.
    void StartAnimation(bool changed);
    bool IsAnimating() const { return handle.IsRunning(); }

protected:
    float _value = 0;
    // Linear progress of the running animation, 0..1.
    float _lerp = 0;
    Engine::RoutineHandle handle;
    bool _isShowing = false;

private:
    static Engine::Routine ToggleValueThread(Engine::Weak<UIBaseTransition> self);
    // One step of the run; false once it has ended.
    bool Step(float from, float to);
};

} // namespace Veltra::UI
