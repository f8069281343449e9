/*
 * Moves a layer from the camera's position late in each frame, finding the camera first if none is
 * set; without one the layer stays where it is.
 */
#include "flow/camera/parallax_layer.h"

#include "flow/camera/main_camera_collection.h"

namespace Veltra {

void ParallaxLayer::OnLateUpdate() {
    if (!_cameraTransform)
        if (MainCameraCollection* cameras = _mainCameras.Get())
            if (MainCamera* camera = cameras->FirstActiveAndEnabled()) _cameraTransform = camera->CachedTransform();
    Engine::Transform* cameraTransform = _cameraTransform.Get();
    if (!cameraTransform) return;
    const Engine::Vector3 camera = cameraTransform->Position();
    _lastPos = Engine::Vector2(camera.x, camera.y) + _offset;
    Engine::Transform* own = CachedTransform();
    // With the camera at x 10, an offset of 2 and a scale of 0.5, local x becomes 6.
    own->SetLocalPosition({_scrollScale.x * _lastPos.x, _scrollScale.y * _lastPos.y, own->LocalPosition().z});
}

Engine::Transform* ParallaxLayer::CachedTransform() {
    if (!_cachedTransform) _cachedTransform = GetTransform();
    return _cachedTransform.Get();
}

} // namespace Veltra
