#pragma once

#include "engine/core/component.h"

#include <vector>

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on, and, unless switching off is allowed, exactly one.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    // The toggles that are on, in the order they joined.
    void ActiveToggles(std::vector<Toggle*>& out) const;
    Toggle* GetFirstActiveToggle() const;
    // Turns the others off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed; keeps one when several are.
    void EnsureValidState();

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    bool _allowSwitchOff = false;
    std::vector<Weak<Toggle>> _toggles;
};

} // namespace Engine
