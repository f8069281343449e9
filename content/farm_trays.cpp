#include "content/farm_trays.h"

#include "content/actor_building.h"
#include "content/drive_scene.h"
#include "content/farm_characters.h"
#include "content/player_controller.h"
#include "content/props.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/characters/character_data_library.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "core/tags/tag_query.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera_collection.h"
#include "ui/easing/movement_transition.h"
#include "ui/selection/location_hud_ui.h"
#include "ui/selection/object_selection.h"

#include <initializer_list>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::CharacterSelection;
using Veltra::UI::InventorySelection;
using Veltra::UI::ObjectSelection;
using Veltra::UI::VehicleSelection;

namespace {

// The trays' panel, in world units; each tray's middle is this far below the camera's centre.
constexpr Vector2 kPanelSize{5.4f, 1.9f};
constexpr float kTrayBelowCamera = 2.55f;
constexpr float kTrayFromMiddle = 5.9f;
// Camera-local depth that puts the trays at the world's depth 0, where the actors are.
constexpr float kTrayDepth = 10;
// Drawn behind the items, which take the selection's sorting layer.
constexpr int kPanelOrder = 30;
// A closed tray waits this far below its open place, out of view.
constexpr float kClosedDrop = 4.5f;
constexpr float kSlideSeconds = 0.35f;

// A tray of type T on the camera at `x`: its panel, its drag collider on the trays' layer, and
// its content `contentName`, whose scrolled x is 0 when the row's first slot is at `firstSlot`
// (panel-local).
template <typename T> T* Tray(Transform* camera, const char* name, float x, const char* contentName, Vector2 firstSlot) {
    GameObject* root = GameObject::Create(name, camera);
    root->SetLayer(kTrayLayer);
    root->GetTransform()->SetLocalPosition({x, -kTrayBelowCamera, kTrayDepth});
    auto* panel = root->AddComponent<SpriteRenderer>();
    panel->SetSprite(SvgPictures::Load("ui/tray"));
    panel->SetSortingOrder(kPanelOrder);
    auto* area = root->AddComponent<BoxCollider2D>();
    area->SetSize(kPanelSize);
    area->SetIsTrigger(true);
    GameObject* start = GameObject::Create("FirstSlot", root->GetTransform());
    start->GetTransform()->SetLocalPosition({firstSlot.x, firstSlot.y, 0});
    GameObject* row = GameObject::Create(contentName, start->GetTransform());

    auto* tray = root->AddComponent<T>();
    tray->_contentParent = row->GetTransform();
    tray->_dragCollider = area;
    tray->_areas = Assets::Find<AreaCollection>(kAreas);
    tray->_cameras = Assets::Find<MainCameraCollection>(kMainCameras);
    tray->_releasedEvent = Assets::Find<VoidGameEvent>(kHoistelReleased);
    tray->_maxPos = 0;
    // The ground lies behind the trays and was made before them: a touch there still scrolls.
    tray->_alwaysDragOverCollider = true;
    return tray;
}

} // namespace

namespace {

// The character and vehicle trays slide up from below the screen when shown and back down when
// hidden.
UI::MovementTransition* Slide(ObjectSelection* tray) {
    Transform* at = tray->GetTransform();
    // The camera has no rectangle: the anchored place is the camera-local one.
    RectTransform::Ensure(tray->GetGameObject());
    auto* slide = tray->GetGameObject()->AddComponent<UI::MovementTransition>();
    const Vector3 open = at->LocalPosition();
    slide->openPosition = open;
    slide->closedPosition = {open.x, open.y - kClosedDrop, open.z};
    slide->Duration = kSlideSeconds;
    slide->InterpelationType = UI::InterpelationType::Cubic;
    return slide;
}

} // namespace

void BuildFarmTrays(PlayArea* farm) {
    GameObject* cameraObject = GameObject::Find("Main Camera");
    if (!cameraObject) return;
    Transform* camera = cameraObject->GetTransform();

    // Four characters in view, one slot apart; scrolled to its end the row keeps a slot free.
    auto* characters = Tray<CharacterSelection>(camera, "CharacterSelection", -kTrayFromMiddle, "CharacterParent",
                                                {-2.1f, -0.85f});
    characters->_spacing = 1.2f;
    characters->_width = 2.4f;
    characters->_characterLibrary = Assets::Find<CharacterDataLibrary>("CharacterLibrary");
    ActorFactoryCollection* factories = farm->ActorFactories();
    characters->_addressableActorFactory =
        dynamic_cast<AddressableActorFactory*>(factories ? factories->FirstActiveAndEnabled() : nullptr);
    characters->_characterAssetsLocation = FactoryKey(kVillagerBody);
    // The same key text as the character actors write their customized flag under.
    characters->_isCharacterCustomizedKey = std::string("is_customized");
    farm->_characterSelection = characters;

    // Things of any width, side by side with a gap.
    auto* stored = Tray<InventorySelection>(camera, "InventorySelection", kTrayFromMiddle, "StoredParent", {-2.2f, -0.8f});
    stored->_dynamicSpacing = true;
    stored->_spacing = 0.3f;
    farm->_inventorySelection = stored;

    // Between the two: the library's vehicles and the farm's own, side by side with a gap. The
    // farm's attachments are its scene's, so the tray makes none of its own.
    auto* vehicles = Tray<VehicleSelection>(camera, "VehicleSelection", 0, "VehicleParent", {-1.2f, -0.85f});
    vehicles->_dynamicSpacing = true;
    vehicles->_spacing = 0.3f;
    vehicles->_vehicleLibrary = Assets::Find<VehicleDataLibrary>(kVehicleLibrary);
    vehicles->_addressableActorFactory = characters->_addressableActorFactory;
    vehicles->AttachmentQuery = Accepting("VehicleTrayTakes", {"Thing.Vehicle.Attachment"});
    farm->_vehicleSelection = vehicles;
    // Out of the area's list while in the tray, the farm's vehicles and attachments keep their
    // scene place at the next load instead of being deleted for lack of save data.
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>(true)) {
        // By its kind's tags: its own are made only when first asked for.
        const ActorTemplate* kind = actor->Template();
        const bool attachment = kind && kind->tags && vehicles->AttachmentQuery->Match(kind->tags.Get());
        if (attachment || dynamic_cast<Vehicle*>(actor)) actor->_dontDestroyFromLackOfSaveData = true;
    }

    characters->Transition = Slide(characters);
    vehicles->Transition = Slide(vehicles);

    // Closed until their HUD buttons open them.
    for (ObjectSelection* tray : std::initializer_list<ObjectSelection*>{characters, vehicles, stored})
        tray->GetGameObject()->SetActive(false);
    if (auto* hud = FindObjectOfType<UI::LocationHUDUI>(true)) {
        hud->_characterSelection = characters;
        hud->_vehicleSelection = vehicles;
        hud->_inventorySelection = stored;
        // The vehicle button shows now that there is a vehicle tray.
        hud->SetButtonVisibility(hud->_vehicleSelectionButtonObject.Get(), vehicles, true);
    }
}

} // namespace Farmyard::Content
