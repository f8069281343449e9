/*
 * Sets up scenery whose drawing and turning can be switched off at a distance. BuildFarSide makes
 * the manager and gives it the cameras, then a common parent, then the props beneath that parent.
 * Each prop starts in Toggled, which makes its object and toggler; the prop then hangs its
 * pictures under that object and enters them in ObjectsToToggle. A component left out of that list
 * is not switched by the toggler.
 */
#include "content/far_side.h"

#include "content/pictures.h"
#include "content/props.h"

#include "actors/presentation/camera_view_enable_toggler.h"
#include "actors/presentation/enable_toggle_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/rotate_around_axis.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera_collection.h"

#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// A prop at `x` on the ground whose listed components go off far from the view.
CameraViewEnableToggler* Toggled(Transform* parent, const char* name, float x, std::vector<Component*> costly) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetPosition({x, -3, 0});
    auto* toggler = object->AddComponent<CameraViewEnableToggler>();
    for (Component* component : costly) toggler->ObjectsToToggle.emplace_back(component);
    return toggler;
}

void Haystack(Transform* parent, const char* name, float x) {
    // The list starts empty because the picture needs the toggler's transform as its parent, so it
    // can be made only afterwards.
    CameraViewEnableToggler* toggler = Toggled(parent, name, x, {});
    toggler->ObjectsToToggle.emplace_back(Picture("farm/haystack", toggler->GetTransform(), {0, 0, 0}, -10));
}

void Windmill(Transform* parent, float x) {
    CameraViewEnableToggler* toggler = Toggled(parent, "Windmill", x, {});
    Transform* at = toggler->GetTransform();
    SpriteRenderer* body = Picture("farm/windmill", at, {0, 0, 0}, -12);
    SpriteRenderer* sails = Picture("farm/windmill_sails", at, {0, 3.1f, 0}, -11);
    auto* turning = sails->GetGameObject()->AddComponent<RotateAroundAxis>();
    turning->SetSpeed(RotateAroundAxis::RotationSpeed::Slow);
    // Replaces the empty list in one go. The rotation is listed beside the two pictures because it
    // is a component of its own, apart from the sails' renderer.
    toggler->ObjectsToToggle = {body, sails, turning};
}

} // namespace

void BuildFarSide(PlayArea* farm) {
    // Made first: the togglers register with it as they are enabled.
    auto* manager = GameObject::Create("EnableToggleManager", farm->GetTransform())->AddComponent<EnableToggleManager>();
    manager->Cameras = Assets::Find<MainCameraCollection>(kMainCameras);
    GameObject* side = GameObject::Create("FarSide", farm->GetTransform());
    Haystack(side->GetTransform(), "Haystack", -29.4f);
    Windmill(side->GetTransform(), -32);
    Haystack(side->GetTransform(), "FarHaystack", -34.6f);
}

} // namespace Farmyard::Content
