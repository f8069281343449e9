#include "content/props.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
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
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(background);
    return cameraObject;
}

// An area's camera: the one the player moves, found through the main-camera collection.
void AreaCamera(Color background) {
    MainCamera(background)->AddComponent<Veltra::MainCamera>()->_mainCameras =
        Assets::Find<MainCameraCollection>(kMainCameras);
}

GameObject* Band(const char* name, Transform* parent, Vector3 position, Vector2 size, Color color, int order) {
    GameObject* band = GameObject::Create(name, parent);
    band->GetTransform()->SetLocalPosition(position);
    auto* renderer = band->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Sprite::Create(nullptr, Rect(0, 0, size.x * 100, size.y * 100)));
    renderer->SetColor(color);
    renderer->SetSortingOrder(order);
    return band;
}

} // namespace Farmyard::Content
