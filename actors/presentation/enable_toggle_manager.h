#pragma once

// One per scene: after all frame calls it switches off the togglers that are farther than the
// view's half-width plus 40 % from the camera (horizontally), all at once, and switches on the
// near ones one per frame, in the order they came into view, so that a camera jump does not
// enable everything in one frame.

#include "engine/core/component.h"

#include <deque>
#include <vector>

namespace Veltra {

class CameraViewEnableToggler;
class MainCamera;
class MainCameraCollection;

class EnableToggleManager : public Engine::Component {
public:
    static constexpr float DistanceBuffer = 1.4f;

    // Set in the editor.
    Engine::Weak<MainCameraCollection> Cameras;

    MainCamera* cachedCamera() const { return _cachedCamera.Get(); }
    // World units; 20 until a camera is found at start.
    float DistanceFromCamera() const { return _distanceFromCamera; }
    std::size_t QueuedCount() const { return enableQueue.size(); }

    // Appends the toggler to the registration list.
    void AddToggler(CameraViewEnableToggler* toggler);
    // Removes its first registration and takes it out of the enable queue.
    void RemoveToggler(CameraViewEnableToggler* toggler);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Decide(CameraViewEnableToggler& toggler, float cameraX);

    Engine::Weak<MainCamera> _cachedCamera;
    float _distanceFromCamera = 20;
    std::vector<Engine::Weak<CameraViewEnableToggler>> _togglers;
    // References, never positions in _togglers: a toggler that unregisters while queued is
    // purged from here, so the queue never names another toggler or a gone one.
    std::deque<Engine::Weak<CameraViewEnableToggler>> enableQueue;
    // While the pass walks _togglers, removals leave a gap, closed after the pass.
    bool _walking = false;
};

} // namespace Veltra
