#include "content/farm_vehicles.h"

#include "content/actor_building.h"
#include "content/farm_field.h"
#include "content/farm_growth.h"
#include "content/props.h"

#include "actors/draggable_2d_object.h"
#include "actors/presentation/wheel_rotation_movement_animator.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/tween/rotate_around_axis.h"
#include "flow/camera/main_camera_collection.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kTruckId = "farm.truck";
constexpr const char* kBoxId = "farm.truck.box";
constexpr const char* kBoxTemplate = "TruckBox";
// What the truck carries in front of, and behind, the driver and the box's carrots.
constexpr int kBodyOrder = 8;
constexpr int kWheelOrder = 9;
constexpr int kBoxFrontOrder = 10;
const Vector2 kTruckSize{4.2f, 2.0f};
const Vector2 kBoxSize{0.9f, 0.5f};

SpriteRenderer* Picture(Transform* parent, const char* name, const char* picture, Vector3 at, int order) {
    auto* renderer = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    renderer->GetTransform()->SetLocalPosition(at);
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

Transform* Anchor(Transform* parent, const char* name, Vector3 at) {
    Transform* anchor = GameObject::Create(name, parent)->GetTransform();
    anchor->SetLocalPosition(at);
    return anchor;
}

WheelRotationMovementAnimator* Wheel(Transform* parent, const char* name, Vector3 at) {
    GameObject* wheel = Picture(parent, name, "tractor/wheel", at, kWheelOrder)->GetGameObject();
    auto* animator = wheel->AddComponent<WheelRotationMovementAnimator>();
    animator->RotatingObject = wheel->AddComponent<RotateAroundAxis>();
    return animator;
}

// The box on the cab's roof: carrots let go over it rest inside, behind its front. It stays on
// the truck: it is never picked up, and the truck saves what lies in it.
void Box(GameObject& object) {
    auto* box = Dress2D<Draggable2DObject>(&object, "TruckBox", kBoxId, kBoxSize, "Thing.Box.Cargo");
    box->Draggable()->isDropOnly = true;
    Picture(box->GetTransform(), "Back", "truck/box", {0, 0, 0}, kBodyOrder);
    Picture(box->GetTransform(), "Front", "truck/box_front", {0, 0, 0}, kBoxFrontOrder);
    HoldOnEdge(box, {-0.38f, 0.12f}, {0.38f, 0.12f}, Accepting("TruckBoxTakes", {"Thing.Vegetable"}), 4, "Inside");
}

VehicleWithHolder* Truck(GameObject& object) {
    auto* truck = Dress2D<VehicleWithHolder>(&object, "Truck", kTruckId, kTruckSize, "Thing.Vehicle.Truck");
    Transform* root = truck->GetTransform();
    Transform* flip = Anchor(root, "Flip", {0, 0, 0});
    truck->_flipPoint = flip;
    truck->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    Picture(flip, "Body", "truck/body", {0, 0, 0}, kBodyOrder);
    // Off the flip point, as the tractor's: mirrored, a wheel would turn backwards.
    truck->movementAnimators = {Wheel(root, "RearWheel", {-1.3f, 0.42f, 0}), Wheel(root, "FrontWheel", {1.3f, 0.42f, 0})};
    // A driver sits in the cab; nothing is mounted on it.
    truck->_driverRoot = Anchor(flip, "Seat", {1.45f, 0.3f, 0});
    truck->_attachmentFilterQuery = Accepting("TruckTakes", {"Thing.Vehicle.Attachment.Truck"});
    // A felled tree lies along the bed.
    truck->_holderTransform = Anchor(flip, "Holder", {-0.6f, 0.95f, 0});
    truck->_cargoContainerRoot = Anchor(flip, "Roof", {1.4f, 1.96f, 0});
    truck->_cargoContainerTemplate = Assets::Find<ObjectTemplate>(kBoxTemplate);
    // Driven over a felled tree, it loads it.
    GiveAbility(truck, CarriedNotifyAbility("carry_tree"));
    return truck;
}

} // namespace

void RegisterFarmVehicleAssets() {
    // The kind the truck makes its box from, as the factory would.
    RegisterKind(kBoxTemplate, kBoxId, Box);
    RegisterKind("Truck", kTruckId, [](GameObject& object) { Truck(object); });
}

void BuildFarmVehicles(PlayArea* area) {
    Truck(*Spot(area, "Truck", {kTruckX, -3, 0}));
    Carrot(*Spot(area, "TruckCarrot", {kTruckX + 2.3f, -3, 0}));
}

} // namespace Farmyard::Content
