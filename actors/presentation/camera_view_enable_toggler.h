#pragma once

// Switches the listed components off while its object is far to the side of the camera, and on
// again when the camera comes near; the scene's EnableToggleManager decides, once per frame.
//
//     auto* toggler = object->AddComponent<CameraViewEnableToggler>();
//     toggler->ObjectsToToggle = {windmillSails};

#include "engine/core/component.h"

#include <optional>
#include <vector>

namespace Veltra {

class EnableToggleManager;

class CameraViewEnableToggler : public Engine::Component {
public:
    // Set in the editor: the components whose enabled flag is switched.
    std::vector<Engine::Weak<Engine::Component>> ObjectsToToggle;

    Engine::Transform* cachedTransform() const { return _cachedTransform.Get(); }
    // The last state applied; empty until the first switch.
    std::optional<bool> previouslyVisible;
    // Waiting in the manager's enable queue.
    bool Queued = false;

    bool Overridden() const { return _overridden; }
    EnableToggleManager* Manager() const { return _enableToggleManager.Get(); }

    void ToggleObjects(bool newlyVisible);
    // Everything on at once, and the manager leaves it alone until released.
    void OverrideAndEnableAll();
    // The next pass decides again.
    void ReleaseOverride() { _overridden = false; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnableToggleManager;

    Engine::Weak<Engine::Transform> _cachedTransform;
    bool _overridden = false;
    Engine::Weak<EnableToggleManager> _enableToggleManager;
};

} // namespace Veltra
