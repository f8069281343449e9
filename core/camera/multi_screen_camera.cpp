/*
 * Keeps one child camera per display and arranges their views every frame. An update first matches
 * the number of cameras to the displays, then copies the source camera's settings onto them, then
 * either turns them into a fan or gives each its own slice of one wide projection, and last moves
 * this object to the source. The later steps dereference the camera list unchecked, relying on the
 * first step having removed destroyed entries.
 */
#include "core/camera/multi_screen_camera.h"

#include "core/camera/camera_extensions.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"

#include <algorithm>
#include <array>
#include <string>

namespace Veltra::Cameras {

using Engine::Camera;
using Engine::Vector3;

void MultiScreenCamera::OnUpdate() {
    // A negative maxDisplays counts as 0, which keeps the clamp's bounds in order and leaves no
    // cameras.
    MatchDisplays(std::clamp(Engine::Display::Count(), 0, std::max(maxDisplays, 0)));
    if (const Camera* source = _sourceCamera.Get()) CopySource(*source);
    if (!useOffsetProjection)
        FanOut();
    else if (!_instantiatedCameras.empty())
        SplitOneView();
    // Skipped when the source sits on this very object, which is then already in place. The
    // display cameras are children at local position zero, so they move along.
    const Camera* source = _sourceCamera.Get();
    if (autoFollowCamera && source && source->GetGameObject() != GetGameObject())
        GetTransform()->SetPositionAndRotation(source->GetTransform()->Position(),
                                               source->GetTransform()->Rotation());
}

void MultiScreenCamera::OnDisable() {
    for (const auto& camera : _instantiatedCameras)
        if (camera) Destroy(camera->GetGameObject());
    _instantiatedCameras.clear();
}

void MultiScreenCamera::MatchDisplays(int displays) {
    // A camera destroyed by someone else is made again, with every one after it, so that the
    // index stays the display number.
    const auto dead = std::find_if(_instantiatedCameras.begin(), _instantiatedCameras.end(),
                                   [](const Engine::Weak<Camera>& camera) { return camera.IsNone(); });
    // If camera 1 of 0, 1 and 2 is gone, camera 2 is destroyed as well, and the loop below makes
    // both again in the same call while three displays are wanted. With no dead entry, this loop
    // and the erase do nothing.
    for (auto it = dead; it != _instantiatedCameras.end(); ++it)
        if (*it) Destroy((*it)->GetGameObject());
    _instantiatedCameras.erase(dead, _instantiatedCameras.end());

    while (static_cast<int>(_instantiatedCameras.size()) < displays) {
        Camera* made = MakeCamera(static_cast<int>(_instantiatedCameras.size()));
        // A failed instantiation ends the matching for this frame with fewer cameras; the next
        // update tries again.
        if (!made) return;
        _instantiatedCameras.emplace_back(made);
    }
    // Surplus cameras go from the back, so the remaining indices still equal their display
    // numbers.
    while (static_cast<int>(_instantiatedCameras.size()) > displays) {
        Destroy(_instantiatedCameras.back()->GetGameObject());
        _instantiatedCameras.pop_back();
    }
}

Camera* MultiScreenCamera::MakeCamera(int display) {
    const std::string name = "Instantiated Camera " + std::to_string(display);
    Engine::GameObject* object = nullptr;
    if (const Engine::ObjectTemplate* cameraTemplate = _cameraTemplate.Get()) {
        object = Engine::Instantiate(cameraTemplate, GetTransform());
        if (!object) return nullptr;
        object->SetName(name);
        object->SetActive(true);
    } else {
        object = Engine::GameObject::Create(name, GetTransform());
    }
    Camera* camera = object->GetComponent<Camera>();
    if (!camera) {
        Engine::Debug::LogWarning("[MultiScreenCamera] the camera template has no camera; one is added");
        camera = object->AddComponent<Camera>();
    }
    camera->SetTargetDisplay(display);
    camera->SetStereoTargetEye(Engine::StereoTargetEyeMask::None);
    object->GetTransform()->SetLocalPosition(Vector3::Zero());
    Engine::Display::Get(display).Activate();
    return camera;
}

void MultiScreenCamera::CopySource(const Camera& source) {
    for (const auto& weak : _instantiatedCameras) {
        Camera* camera = weak.Get();
        // The display and eye belong to this camera, not the source, so they are saved before
        // CopyFrom and put back after it.
        const int display = camera->TargetDisplay();
        const Engine::StereoTargetEyeMask eye = camera->StereoTargetEye();
        camera->CopyFrom(source);
        camera->SetTargetDisplay(display);
        camera->SetStereoTargetEye(eye);
        camera->SetFieldOfView(fov);
        // Counts from the depth just copied, so the result stays one above the source instead of
        // growing each frame.
        camera->SetDepth(camera->Depth() + 1);
        camera->GetTransform()->SetLocalPositionAndRotation(Vector3::Zero(), Engine::Quaternion::Identity());
    }
}

void MultiScreenCamera::FanOut() {
    float total = 0;
    for (const auto& camera : _instantiatedCameras) total += Extensions::GetHorizontalFOV(*camera);
    // The fan is centred on this object's forward direction, and each camera is turned to the
    // middle of its own share. Three cameras 60 degrees wide start at -90 and get yaws of -60, 0
    // and 60.
    float angle = -total / 2;
    for (const auto& camera : _instantiatedCameras) {
        const float width = Extensions::GetHorizontalFOV(*camera);
        camera->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(0, angle + width / 2, 0));
        angle += width;
    }
}

void MultiScreenCamera::SplitOneView() {
    const auto nearCorners = [](const Camera& camera) {
        std::array<Vector3, 4> corners;
        camera.CalculateFrustumCorners({0, 0, 1, 1}, camera.NearClipPlane(), Engine::MonoOrStereoscopicEye::Mono,
                                       corners);
        return corners;
    };
    constexpr std::size_t bottomLeft = 0, topRight = 2;
    if (!_sourceCamera) _instantiatedCameras.front()->ResetProjectionMatrix();
    // The first camera's near-plane width is the step between all slices. It is measured before
    // the loop, which replaces that camera's projection.
    const float width = nearCorners(*_instantiatedCameras.front())[topRight].x -
                        nearCorners(*_instantiatedCameras.front())[bottomLeft].x;
    const float count = static_cast<float>(_instantiatedCameras.size());
    for (std::size_t i = 0; i < _instantiatedCameras.size(); ++i) {
        Camera& camera = *_instantiatedCameras[i];
        // Without a source nothing replaces last frame's window, and measuring through it would
        // shift the slice once more every frame.
        if (!_sourceCamera) camera.ResetProjectionMatrix();
        const std::array<Vector3, 4> corners = nearCorners(camera);
        // Spaces the slices evenly around the centre. With width 2 and three displays the shifts
        // are -2, 0 and 2, so corners at -1 and 1 become windows -3 to -1, -1 to 1 and 1 to 3,
        // with touching edges. Two displays get -1 and 1.
        const float shift = width * static_cast<float>(i) - width * (count - 1) / 2;
        Extensions::ProjectionOffCenter(camera, shift + corners[bottomLeft].x, shift + corners[topRight].x,
                                        corners[bottomLeft].y, corners[topRight].y);
    }
}

Engine::Matrix4x4 MultiScreenCamera::Lerp(const Engine::Matrix4x4& a, const Engine::Matrix4x4& b, float t) {
    // At exactly 0 or 1 the input matrix is returned as it is, free of rounding from the
    // arithmetic below.
    if (t == 0) return a;
    if (t == 1) return b;
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    Engine::Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = a.m[i] + clamped * (b.m[i] - a.m[i]);
    return result;
}

} // namespace Veltra::Cameras
