#include "content/test_area.h"

#include "content/actor_building.h"
#include "content/crate_poses.h"
#include "content/drag_states.h"
#include "content/farm_produce.h"
#include "content/interactions.h"
#include "content/picnic_basket.h"

#include "abilities/effects/effect.h"
#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "actors/static_2d_object.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layers.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/settings/game_settings.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

namespace {

const char* const kGrabbedSortingLayer = "Grabbed";
const char* const kSelectionSortingLayer = "Selection";

// The thing's picture of content/art/, standing on its object's origin.
SpriteRenderer* Looks(GameObject* object, const char* picture, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

// The kinds of the test area, each dressed on a given object: the scene's, or one the
// factory makes from the kind's key.

// A table never moves; things land on its top. A tap keeps it busy for 2 s, and nothing can
// be picked up meanwhile.
void Table(GameObject& object) {
    auto* table = Dress2D<Static2DObject>(&object, "Table", "test_area.Table", {2.6f, 0.25f}, "Thing.Furniture.Table");
    Looks(&object, "farm/table", 2); // its legs reach down to the ground
    table->Draggable()->isDropOnly = true;
    HoldOnTop(table, Accepting("AnyThing", {"Thing"}), 0);
    AddTapGraph(object, "TableBusy", true, FinishAfter(2));
}

// A short downward shake of a picture, for a landing.
Veltra::EffectData* LandingShake() {
    if (auto* known = Assets::Find<Veltra::EffectData>("LandingShake")) return known;
    auto* shake = Assets::Create<Veltra::EffectData>("LandingShake");
    shake->effectType = Veltra::EffectDataType::Shake;
    shake->shakeDir = {0, -1, 0};
    shake->shakeStrength = 0.08f;
    shake->shakeTime = 0.3f;
    return shake;
}

// A crate takes up to four things, and can be carried with its load; its picture shakes when
// it lands from a fall.
void Crate(GameObject& object) {
    auto* crate = Dress2D<Draggable2DObject>(&object, "Crate", "test_area.Crate", {1.6f, 1}, "Thing.Box.Crate");
    GameObject* picture = GameObject::Create("Picture", object.GetTransform());
    Looks(picture, "farm/crate", 4);
    HoldOnTop(crate, Accepting("AnyThing", {"Thing"}), 4);
    auto* shake = object.AddComponent<Veltra::Effect>();
    shake->_key = std::string("fall_shake");
    shake->_data = LandingShake();
    shake->_effectTarget = picture;
}

// A bucket takes fruit only.
void Bucket(GameObject& object) {
    auto* bucket = Dress2D<Draggable2DObject>(&object, "Bucket", "test_area.Bucket", {0.7f, 0.8f}, "Thing.Box.Bucket");
    Looks(&object, "farm/bucket", 5);
    HoldOnTop(bucket, Accepting("Fruit", {"Thing.Fruit"}), 2);
    GiveDragStates(bucket->_template.Get(), "bucket");
}

void Chick(GameObject& object) {
    auto* chick = Dress2D<Draggable2DObject>(&object, "Chick", "test_area.Chick", {0.8f, 0.8f}, "Thing.Animal.Chick");
    Looks(&object, "farm/chick", 6);
    GiveDragStates(chick->_template.Get(), "chick");
}

// Fruit and the plate go into the inventory under their own ids, shown there by their picture.
void Storable(Base2DActor* actor, const char* inventoryId, const char* picture) {
    ActorTemplate* kind = actor->_template.Get();
    kind->inventoryID = std::string(inventoryId);
    if (!kind->previewSprite) kind->previewSprite = SvgPictures::Load(picture);
}

} // namespace

// An apple also goes into the picnic basket on the screen, which counts it.
void DressApple(GameObject& object, const std::string& id) {
    auto* apple = Dress2D<Draggable2DObject>(&object, "Apple", id, {0.5f, 0.5f}, "Thing.Fruit.Apple");
    Storable(apple, "apple", "farm/apple");
    MakeEdible(apple);
    Looks(&object, "farm/apple", 6);
    GiveDragToUI(object, "farm/apple");
    GiveCratePoses(object);
}

namespace {

void Apple(GameObject& object) { DressApple(object, "test_area.Apple"); }

// A plate carries fruit, and goes into the inventory with what it carries.
void Plate(GameObject& object) {
    auto* plate = Dress2D<Draggable2DObject>(&object, "Plate", "test_area.Plate", {0.9f, 0.2f}, "Thing.Dish.Plate");
    Looks(&object, "farm/plate", 5);
    Storable(plate, "plate", "farm/plate");
    HoldOnTop(plate, Accepting("FruitOnPlate", {"Thing.Fruit"}), 2);
}

void Pear(GameObject& object) {
    Storable(Dress2D<Draggable2DObject>(&object, "Pear", "test_area.Pear", {0.45f, 0.6f}, "Thing.Fruit.Pear"), "pear", "farm/pear");
    Looks(&object, "farm/pear", 6);
    GiveCratePoses(object);
}

} // namespace

void RegisterTestAreaAssets() {
    Layers::SetLayerName(kGroundLayer, "Ground");
    Layers::SetLayerName(kPlacementLayer, "Placement");
    // Shadows of carried and stacked things lie over everything resting, under what is carried.
    SortingLayers::Register("Ground Shadow");
    SortingLayers::Register(kGrabbedSortingLayer);
    SortingLayers::Register(kSelectionSortingLayer);
    if (HoistelConfig* config = DragConfig()) {
        config->SetGroundMask(1 << kGroundLayer);
        config->SetPlacementMask(1 << kPlacementLayer);
        // The finger takes things, never the ground that a thing may overlap.
        config->SetGrabMask(LayerMask::Everything & ~config->GroundMask());
    }
    Assets::Create<AreaCollection>(kAreas);
    Assets::Create<Base2DActorCollection>(kDraggingActors);
    RegisterKind("Table", "test_area.Table", Table);
    RegisterKind("Crate", "test_area.Crate", Crate);
    RegisterKind("Bucket", "test_area.Bucket", Bucket);
    RegisterKind("Chick", "test_area.Chick", Chick);
    RegisterKind("Apple", "test_area.Apple", Apple);
    RegisterKind("Pear", "test_area.Pear", Pear);
    RegisterKind("Plate", "test_area.Plate", Plate);
}

void BuildTestArea(PlayArea* area, GameSettings* settings) {
    area->_collection = Assets::Find<AreaCollection>(kAreas);
    settings->fallingSpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
    settings->grabbedLayer = SortingLayer::NameToID(kGrabbedSortingLayer);
    settings->selectionLayer = SortingLayer::NameToID(kSelectionSortingLayer);

    // The ground the farm's green band shows, its top at y -3.
    GameObject* ground = GameObject::Create("Ground collider", area->GetTransform());
    ground->SetLayer(kGroundLayer);
    ground->GetTransform()->SetPosition({(kFarmWestEnd + kFarmEastEnd) / 2, -4, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({kFarmEastEnd - kFarmWestEnd, 2});

    GameObject* table = Spot(area, "Table", {-6.5f, -1.9f, 0});
    Table(*table);
    Crate(*Spot(area, "Crate", {3, -3, 0}));
    Bucket(*Spot(area, "Bucket", {0.5f, -3, 0}));
    Chick(*Spot(area, "Chick", {-3, -3, 0}));
    Apple(*Spot(area, "Apple", {-1.2f, -3, 0}));
    // An apple of its own starts on the plate.
    GameObject* plate = Spot(area, "Plate", {1.5f, -3, 0});
    Plate(*plate);
    DressApple(*Spot(area, "PlateApple", {1.5f, -2.8f, 0}, plate->GetTransform()), "test_area.PlateApple");
    // The pear starts on the table, which holds it from the first frame.
    Pear(*Spot(area, "Pear", {-6.8f, -1.65f, 0}, table->GetTransform()));
    // A third apple waits beside it, for the fruit crate.
    DressApple(*Spot(area, "TableApple", {-5.6f, -1.65f, 0}, table->GetTransform()), "test_area.TableApple");
}

} // namespace Farmyard::Content
