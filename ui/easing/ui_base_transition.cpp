#include "ui/easing/ui_base_transition.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>

namespace Veltra::UI {

void UIBaseTransition::SetShowing(bool showing) {
    if (showing && !GetGameObject()->ActiveSelf()) {
        SetValue(0);
        GetGameObject()->SetActive(true);
    }
    _isShowing = showing;
    StartAnimation(false);
}

void UIBaseTransition::StartAnimation(bool /*changed*/) {
    if (handle.IsRunning()) Engine::StopRoutine(handle);
    handle = {};
    if (!GetGameObject()->ActiveInHierarchy()) {
        // Nothing runs on a sleeping panel: it is at its end already.
        _lerp = 1;
        SetValue(_isShowing ? 1.0f : 0.0f);
        return;
    }
    handle = Engine::StartRoutine(this, ToggleValueThread(this));
}

Engine::Routine UIBaseTransition::ToggleValueThread(Engine::Weak<UIBaseTransition> self) {
    const float from = self->_isShowing ? 0.0f : 1.0f;
    const float to = self->_isShowing ? 1.0f : 0.0f;
    self->_lerp = std::clamp((self->Value() - from) / (to - from), 0.0f, 1.0f);
    while (self && self->Step(from, to)) co_await Engine::NextFrame();
}

bool UIBaseTransition::Step(float from, float to) {
    // A zero duration would divide by zero, and by zero again while paused: it lands at once.
    if (!(Duration > 0)) _lerp = 1;
    if (_lerp >= 1) {
        SetValue(to);
        handle = {};
        if (!_isShowing) GetGameObject()->SetActive(false);
        return false;
    }
    const float step = Engine::Time::DeltaTime() / Duration;
    // Float steps that add up to a whole land on it rather than a hair below.
    _lerp = 1 - _lerp <= step + 1e-6f ? 1.0f : _lerp + step;
    const float eased = Interpolation::Mode.at(InterpelationType)(0, 1, _lerp);
    SetValue(from + eased * (to - from));
    return true;
}

} // namespace Veltra::UI
