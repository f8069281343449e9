#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Veltra {

class MainCameraCollection;

// A background layer that follows the camera at its own scale, late in each frame: its local
// position is the camera's world position plus the offset, scaled per axis (a scale of 1 keeps
// it fixed to the camera, 0 leaves it in place, between them it moves more slowly).
class ParallaxLayer : public Engine::Component {
public:
    Engine::Vector2 _offset{0, 0};
    Engine::Vector2 _scrollScale{1, 1};
    // The camera followed; when empty, the current main camera of `_mainCameras`, found once.
    Engine::Weak<Engine::Transform> _cameraTransform;
    Engine::Weak<MainCameraCollection> _mainCameras;

    Engine::Vector2 LastPosition() const { return _lastPos; }

protected:
    void OnLateUpdate() override;

private:
    Engine::Transform* CachedTransform();

    Engine::Vector2 _lastPos{0, 0};
    Engine::Weak<Engine::Transform> _cachedTransform;
};

} // namespace Veltra
