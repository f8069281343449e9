#pragma once

#include "engine/core/component.h"

namespace Engine {
class Camera;
}

namespace Veltra {

// Put beside a camera: each frame what that camera sees is also drawn into the main camera's
// screen texture, for the in-world screens that show it. Nothing is copied while no main
// camera has made that texture.
class CopyToRenderTexture : public Engine::Component {
protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // A second view of the same scene that draws into the texture instead of the screen.
    Engine::Weak<Engine::Camera> _copy;
};

} // namespace Veltra
