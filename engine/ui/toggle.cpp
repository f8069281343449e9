/*
 * Keeps an on/off flag, shows it by fading a graphic and coordinates it with an optional group.
 * Clicks and submits share InternalToggle, and Set settles the result with the group before
 * showing and announcing it.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace Engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Registers again with the group already held, since OnDisable unregistered the toggle and
    // SetGroup registers only an enabled one.
    SetGroup(_group.Get());
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    PlayEffect(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (!group || !IsActiveAndEnabled()) return;
    group->RegisterToggle(this);
    if (_isOn) group->NotifyToggleOn(this);
}

bool Toggle::InActiveGroup() const {
    const ToggleGroup* group = _group.Get();
    return group && group->IsActiveAndEnabled();
}

void Toggle::Set(bool on, bool sendCallback) {
    if (_isOn == on) return;
    _isOn = on;
    if (InActiveGroup() && IsActiveAndEnabled()) {
        ToggleGroup* group = _group.Get();
        // Switching off is undone when it would leave the group with none on and the group does
        // not allow that. The callback then still runs, with true.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(_toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect(bool instant) {
    // Only the alpha changes, to 1 or 0, so the graphic's object stays active while off.
    if (Graphic* graphic = _graphic.Get()) graphic->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

} // namespace Engine
