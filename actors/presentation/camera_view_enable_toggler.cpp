#include "actors/presentation/camera_view_enable_toggler.h"

#include "actors/presentation/enable_toggle_manager.h"

namespace Veltra {

void CameraViewEnableToggler::OnCreate() { _cachedTransform = GetTransform(); }

void CameraViewEnableToggler::OnEnable() {
    // Without a manager yet, one made later in the scene takes it in when it is created.
    if (auto* manager = Engine::FindObjectOfType<EnableToggleManager>()) manager->AddToggler(this);
}

void CameraViewEnableToggler::OnDisable() {
    if (EnableToggleManager* manager = _enableToggleManager.Get()) manager->RemoveToggler(this);
    _enableToggleManager = nullptr;
}

void CameraViewEnableToggler::ToggleObjects(bool newlyVisible) {
    for (const auto& component : ObjectsToToggle)
        if (component) component->SetEnabled(newlyVisible);
    previouslyVisible = newlyVisible;
}

void CameraViewEnableToggler::OverrideAndEnableAll() {
    _overridden = true;
    ToggleObjects(true);
}

} // namespace Veltra
