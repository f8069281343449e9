/*
 * Each frame turns the spinner about its z axis by speed times the menu channel's frame time: at
 * 180 degrees per second, a frame of 0.5 s adds 90 degrees.
 */
#include "ui/popups/waiting_popup_ui.h"

#include "core/time/time_utils.h"
#include "engine/math/quaternion.h"
#include "engine/ui/rect_transform.h"

namespace Veltra::UI {

void WaitingPopupUI::OnUpdate() {
    Engine::RectTransform* spinner = spinnerTransform.Get();
    if (!spinner) return;
    Engine::Transform* transform = spinner->GetTransform();
    const float degrees = spinSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Menu);
    transform->SetLocalRotation(transform->LocalRotation() * Engine::Quaternion::Euler(0, 0, degrees));
}

} // namespace Veltra::UI
