/*
 * Enforces single selection over a set of toggles held by weak reference in the order they joined.
 * The on state lives in the toggles themselves; the group reads it and corrects it through SetIsOn
 * or SetIsOnWithoutNotify. Loops that switch toggles walk a copy of the list, since callbacks
 * raised on the way may change the original. Start and enable both run the same repair of the
 * state.
 */
#include "engine/ui/toggle_group.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/toggle.h"

#include <algorithm>

namespace Engine {

void ToggleGroup::OnStart() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    // A toggle that is already listed keeps its place, so registering twice does not change the
    // order.
    for (const auto& existing : _toggles)
        if (existing.Get() == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries that are none are dropped in the same pass.
    std::erase_if(_toggles, [toggle](const Weak<Toggle>& t) { return t.IsNone() || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    out.clear();
    for (const auto& weak : _toggles)
        if (Toggle* toggle = weak.Get(); toggle && toggle->IsOn()) out.push_back(toggle);
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& weak : _toggles)
        if (Toggle* toggle = weak.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const bool member =
        std::any_of(_toggles.begin(), _toggles.end(), [toggle](const Weak<Toggle>& t) { return t.Get() == toggle; });
    // Nothing is switched off for a toggle outside the group; the call only logs.
    if (!toggle || !member) {
        Debug::LogError(format("[ToggleGroup] toggle {} is not in group {}",
                               toggle ? toggle->GetGameObject()->GetName() : "none", GetGameObject()->GetName()));
        return;
    }
    // The others' callbacks may join or leave the group: walk a copy.
    const std::vector<Weak<Toggle>> others = _toggles;
    for (const auto& weak : others) {
        Toggle* other = weak.Get();
        if (!other || other == toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = _allowSwitchOff;
    // Switching off is allowed for the length of the loop, then the earlier setting is put back.
    _allowSwitchOff = true;
    const std::vector<Weak<Toggle>> toggles = _toggles;
    for (const auto& weak : toggles)
        if (Toggle* toggle = weak.Get()) {
            if (sendCallback)
                toggle->SetIsOn(false);
            else
                toggle->SetIsOnWithoutNotify(false);
        }
    _allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(_toggles, [](const Weak<Toggle>& t) { return t.IsNone(); });
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        Toggle* first = _toggles.front().Get();
        first->SetIsOn(true);
        NotifyToggleOn(first);
    }
    // The earliest joined toggle that is on wins: with A off and B and C on, B stays and C goes
    // off.
    Toggle* keep = GetFirstActiveToggle();
    if (!keep) return;
    const std::vector<Weak<Toggle>> toggles = _toggles;
    for (const auto& weak : toggles)
        if (Toggle* toggle = weak.Get(); toggle && toggle != keep && toggle->IsOn()) toggle->SetIsOn(false);
}

} // namespace Engine
