/*
 * Makes orthographic cameras for scenes, and adds to an area's camera the component that ties it
 * to the shared main-camera collection.
 */
#include "content/props.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

GameObject* MainCamera(Color background) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kCameraSize);
    camera->SetBackgroundColor(background);
    return cameraObject;
}

// An area's camera: the one the player moves, found through the main-camera collection.
void AreaCamera(Color background, float height) {
    GameObject* camera = MainCamera(background);
    // Replaces the whole position, so the depth of -10 is repeated. With a half height of 5, a
    // `height` of 2 shows from -3 to 7.
    camera->GetTransform()->SetPosition({0, height, -10});
    camera->AddComponent<Veltra::MainCamera>()->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
}

} // namespace Farmyard::Content
