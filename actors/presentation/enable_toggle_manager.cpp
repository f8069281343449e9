/*
 * Switches togglers' objects on and off by their horizontal distance from a camera chosen at
 * start. Each late update compares the registered togglers with that camera: those gone out of
 * range are switched off immediately, while those come into range wait in a queue that lets one
 * through per frame, spreading the cost of enabling. Togglers may register or leave during that
 * walk, which shapes how the list is edited.
 */
#include "actors/presentation/enable_toggle_manager.h"

#include "actors/presentation/camera_view_enable_toggler.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

#include <algorithm>
#include <cmath>

namespace Veltra {

void EnableToggleManager::OnCreate() {
    // Togglers enabled before the manager existed.
    for (CameraViewEnableToggler* toggler : Engine::FindObjectsOfType<CameraViewEnableToggler>())
        if (!toggler->Manager() && toggler->IsActiveAndEnabled()) AddToggler(toggler);
}

void EnableToggleManager::OnStart() {
    MainCameraCollection* cameras = Cameras.Get();
    MainCamera* camera = nullptr;
    if (cameras)
        for (MainCamera* member : cameras->Items())
            if (member && member->IsActiveAndEnabled()) {
                camera = member;
                break;
            }
    const Engine::Camera* view = camera ? camera->Camera() : nullptr;
    if (!view) {
        Engine::Debug::LogWarning("[CameraViewEnableToggler] No camera found in collection that is enabled and active.");
        return;
    }
    _cachedCamera = camera;
    // Orthographic size is half the view's height, so times aspect it is half the width; the
    // buffer scales that. Size 5, aspect 1.6 and buffer 1.5 give 12 world units.
    _distanceFromCamera = view->OrthographicSize() * view->Aspect() * DistanceBuffer;
}

void EnableToggleManager::OnLateUpdate() {
    // Without a camera nothing is decided: every toggler keeps what it last had.
    MainCamera* camera = _cachedCamera.Get();
    Engine::Transform* view = camera ? camera->CachedTransform() : nullptr;
    if (!view) return;
    const float cameraX = view->Position().x;
    _walking = true;
    // Walks by index because a toggle may register new togglers, and growing the vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < _togglers.size(); ++i)
        if (CameraViewEnableToggler* toggler = _togglers[i].Get()) Decide(*toggler, cameraX);
    _walking = false;
    // Clears out entries nulled during the walk along with togglers that were destroyed.
    std::erase_if(_togglers, [](const auto& toggler) { return !toggler; });

    // Stops after one live toggler; dead entries are dropped without using up the frame's turn.
    while (!enableQueue.empty()) {
        CameraViewEnableToggler* next = enableQueue.front().Get();
        enableQueue.pop_front();
        if (!next) continue; // destroyed without being disabled first
        next->Queued = false;
        next->ToggleObjects(true);
        break;
    }
}

void EnableToggleManager::Decide(CameraViewEnableToggler& toggler, float cameraX) {
    // A queued toggler is left alone until its turn, so it cannot enter the queue twice.
    if (toggler._overridden || toggler.Queued) return;
    const Engine::Transform* at = toggler.cachedTransform();
    if (!at) return;
    // Only x counts, and the limit itself is outside: with a distance of 12 and the camera at 3, x
    // = 14.9 is visible and x = 15 is not.
    const bool visible = std::abs(cameraX - at->Position().x) < _distanceFromCamera;
    if (toggler.previouslyVisible == visible) return;
    if (visible) {
        toggler.Queued = true;
        enableQueue.emplace_back(&toggler);
    } else {
        toggler.ToggleObjects(false);
    }
}

void EnableToggleManager::AddToggler(CameraViewEnableToggler* toggler) {
    // Taken in once, whether by its own enabling or by this manager's creation.
    if (!toggler || toggler->_enableToggleManager == this) return;
    _togglers.emplace_back(toggler);
    toggler->_enableToggleManager = this;
}

void EnableToggleManager::RemoveToggler(CameraViewEnableToggler* toggler) {
    if (!toggler) return;
    auto found = std::find_if(_togglers.begin(), _togglers.end(),
                              [toggler](const auto& registered) { return registered.Get() == toggler; });
    if (found != _togglers.end()) {
        // Erasing mid-walk would shift later entries and make the loop skip one, so the slot is
        // only emptied.
        if (_walking) *found = nullptr;
        else _togglers.erase(found);
    }
    // Leaving the queue too keeps a removed toggler from being switched on later.
    std::erase_if(enableQueue, [toggler](const auto& queued) { return !queued || queued.Get() == toggler; });
    toggler->Queued = false;
}

} // namespace Veltra
