/*
 * Keeps a switch's state and its look together: each change goes through SetIsOn, which stores the
 * value first and then redraws both check objects and the background from it.
 */
#include "ui/root/slide_toggle_button.h"

#include "engine/ui/graphic.h"

namespace Veltra::UI {

void SlideToggleButton::SetIsOn(bool on) {
    _isOn = on;
    UpdateLook();
}

void SlideToggleButton::UpdateLook() {
    if (Engine::Graphic* background = buttonBackground.Get()) background->SetColor(_isOn ? onColor : offColor);
    if (Engine::GameObject* on = buttonCheckOnObject.Get()) on->SetActive(_isOn);
    if (Engine::GameObject* off = buttonCheckOffObject.Get()) off->SetActive(!_isOn);
}

} // namespace Veltra::UI
