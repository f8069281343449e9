#include "content/props.h"

#include "content/sounds.h"

#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_constants.h"
#include "engine/assets/resources.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"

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

using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;
namespace HoistelData = Studio::Brackwell::Hoistel::Data::Abstractions;

namespace {
Hoistel* DragBox(const char* name, Vector3 at, Vector2 size, Color color, int order) {
    GameObject* object = Band(name, nullptr, at, size, color, order);
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    object->AddComponent<BoxCollider2D>()->SetSize(size);
    auto* hoistel = object->AddComponent<Hoistel>();
    hoistel->_config = Resources::Load<HoistelConfig>(Studio::Brackwell::Hoistel::Data::Constants::Hold2dConfigName);
    return hoistel;
}
} // namespace

Hoistel* Draggable(const char* name, Vector3 at, Vector2 size, Color color, bool slidesBack) {
    Hoistel* h = DragBox(name, at, size, color, 5);
    Weak<Hoistel> self = h;
    h->_onGrabbed.Add([self](const HoistelData::IGrabbedEventData& data) {
        if (!self) return;
        self->GrabMe(data);
        SoundManager::PlaySound(Assets::Find<SoundSet>(kPickedUpSounds));
    });
    h->_onDragged.Add([self](const HoistelData::IDraggedEventData& data) {
        if (self) self->MoveMe(data);
    });
    h->_onReleased.Add([self](const HoistelData::IReleasedEventData& data) {
        if (self) self->ReleaseMe(data);
    });
    h->_onPlaced.Add([self](const HoistelData::IPlacedEventData& data) {
        if (self) self->PlaceMe(data);
    });
    if (slidesBack)
        h->_onReset.Add([self](const HoistelData::IResetEventData& data) {
            if (self) self->ResetToStart(data);
        });
    return h;
}

void DropTarget(const char* name, Vector3 at, Vector2 size, Color color) {
    Hoistel* h = DragBox(name, at, size, color, 4);
    h->isDropOnly = true;
    h->_placedSounds = Assets::Find<SoundSet>(kPlacedSounds);
}

} // namespace Farmyard::Content
