#include "content/pictures.h"

#include "content/props.h"

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/camera/parallax_layer.h"

namespace Farmyard::Content {

using namespace Engine;

SpriteRenderer* Picture(const char* name, Transform* parent, Vector3 local, int order) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(local);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(name));
    renderer->SetSortingOrder(order);
    return renderer;
}

namespace {

// Far layers follow the camera by `scale` of its moves, from where they stand with it at rest.
Transform* Layer(const char* name, float scale, float depth) {
    GameObject* layer = GameObject::Create(name);
    layer->GetTransform()->SetPosition({0, 0, depth});
    auto* parallax = layer->AddComponent<Veltra::ParallaxLayer>();
    parallax->_scrollScale = {scale, scale};
    parallax->_offset = {0, kFarmCameraY * (1 - scale) / scale};
    parallax->_mainCameras = Assets::Find<Veltra::MainCameraCollection>(kMainCameras);
    return layer->GetTransform();
}

} // namespace

void BuildFarmScenery() {
    Picture("scenery/sky", Layer("Sky", 1, 40), {0, 0, 0}, -40);
    // The hills and trees pictures are 30 units wide: side by side they reach the view at both
    // ends of the farm.
    Transform* hills = Layer("Hills", 0.5f, 30);
    Transform* trees = Layer("Trees", 0.75f, 20);
    for (const float x : {-60.0f, -30.0f, 0.0f, 30.0f}) {
        Picture("scenery/hills", hills, {x, -3.2f - kFarmCameraY, 0}, -30);
        Picture("scenery/trees", trees, {x, -3.1f - kFarmCameraY, 0}, -25);
    }
    Picture("scenery/barn", nullptr, {1.6f, -2.9f, 10}, -20);
    Picture("scenery/fence", nullptr, {0, -3.0f, 5}, -15);
    // The ground picture is 24 units wide: side by side it spans the whole farm and the view past its ends.
    for (const float x : {-71.94f, -47.96f, -23.98f, 0.0f, 23.98f}) Picture("scenery/ground", nullptr, {x, -3.05f, 0}, 0);
}

} // namespace Farmyard::Content
