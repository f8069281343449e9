#pragma once

#include "engine/core/component.h"

namespace Engine {
class Camera;
class RenderTexture;
} // namespace Engine

namespace Veltra {

class MainCameraCollection;

// The camera that shows the play world, findable through its collection: the current main
// camera is the collection's first active and enabled member. The first one also makes the
// screen-sized texture that in-world screens show, which then lasts for the whole run.
class MainCamera : public Engine::Component {
public:
    Engine::Weak<MainCameraCollection> _mainCameras;

    Engine::Camera* Camera() const { return _camera.Get(); }
    Engine::Transform* CachedTransform();

    // Makes the screen texture (the screen's size in pixels, a 32-bit depth buffer) unless it
    // exists; it is never replaced or resized afterwards.
    static void AllocateScreenTexture();
    // None until a main camera has been made in this run.
    static Engine::RenderTexture* ScreenTexture();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Weak<Engine::Camera> _camera;
    Engine::Weak<Engine::Transform> _cachedTransform;
};

} // namespace Veltra
