#pragma once

#include "engine/assets/wired_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace Engine {

// An on/off control: a click or submit flips it; its graphic (the check mark) shows while on.
// In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None, Fade };

    WiredEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleTransition GetToggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { _toggleTransition = transition; }
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool sendCallback);
    void InternalToggle();
    void PlayEffect(bool instant);
    bool InActiveGroup() const;

    bool _isOn = false;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    Weak<Graphic> _graphic;
    Weak<ToggleGroup> _group;
    bool _registered = false;
};

} // namespace Engine
