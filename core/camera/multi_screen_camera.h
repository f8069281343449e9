#pragma once

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"

#include <vector>

namespace Engine {
class Camera;
class ObjectTemplate;
}

namespace Veltra::Cameras {

// Mirrors one source camera onto every connected display (up to maxDisplays), with a camera per
// display under this object: either as one wide picture split across the displays by
// off-centre projections, centred on the middle display, or as a fan of cameras turned side by
// side. The cameras follow the displays each frame: one is made when a display appears and
// destroyed when it goes.
class MultiScreenCamera : public Engine::Component {
public:
    Engine::Weak<Engine::Camera> _sourceCamera;
    // Its root carries the camera each display gets; none for a bare camera.
    Engine::Weak<Engine::ObjectTemplate> _cameraTemplate;
    int maxDisplays = 3;
    // This object takes the source camera's place and turn each frame.
    bool autoFollowCamera = true;
    // Vertical, degrees, for every display's camera.
    float fov = 60;
    bool useOffsetProjection = true;

    // Index = display number.
    const std::vector<Engine::Weak<Engine::Camera>>& InstantiatedCameras() const { return _instantiatedCameras; }
    void OrganizeCameras() {}
    // Element by element; t is clamped to 0..1.
    static Engine::Matrix4x4 Lerp(const Engine::Matrix4x4& a, const Engine::Matrix4x4& b, float t);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    void MatchDisplays(int displays);
    Engine::Camera* MakeCamera(int display);
    void CopySource(const Engine::Camera& source);
    void FanOut();
    void SplitOneView();

    std::vector<Engine::Weak<Engine::Camera>> _instantiatedCameras;
};

} // namespace Veltra::Cameras
