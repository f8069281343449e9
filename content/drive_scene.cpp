#include "content/drive_scene.h"

#include "content/menu_area.h"
#include "content/actor_building.h"
#include "content/farm_characters.h"
#include "content/farm_tractor.h"
#include "content/game_modes.h"
#include "content/pictures.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/vehicles/drive_vehicle_area.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "actors/vehicles/vehicle_drive_animator.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "ui/menus/drive_menu_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::DriveMenuUI;

namespace {

const Color kSky(0.56f, 0.83f, 1.0f, 1);
// The hills and trees pictures are 30 units wide: a layer wraps by two of them, which looks the same.
constexpr float kLayerWidth = 30;
// How far each layer moves per width of ground texture scrolled.
constexpr float kHillsPerWidth = 8;
constexpr float kTreesPerWidth = 16;

// A layer of three pictures side by side, scrolled by the area.
ParallaxingBackground Layer(const char* name, const char* picture, float y, float depth, int order, float perWidth) {
    Transform* layer = GameObject::Create(name)->GetTransform();
    layer->SetPosition({0, 0, depth});
    for (const float x : {-kLayerWidth, 0.0f, kLayerWidth}) Picture(picture, layer, {x, y, 0}, order);
    ParallaxingBackground background;
    background.BackgroundTransform = layer;
    background.LocalXValueLimit = kLayerWidth;
    background.ScrollSpeedMultiplier = perWidth;
    return background;
}

// A drive button: the vehicle drives while it is held.
void HoldButton(DriveMenuUI* menu, Button* button, void (DriveMenuUI::*down)(), void (DriveMenuUI::*up)()) {
    Weak<DriveMenuUI> weak = menu;
    OnPointer(button->GetGameObject(), EventTriggerType::PointerDown, [weak, down] {
        if (weak) (weak.Get()->*down)();
    });
    OnPointer(button->GetGameObject(), EventTriggerType::PointerUp, [weak, up] {
        if (weak) (weak.Get()->*up)();
    });
}

// The drive screen: Home at the top left, back to the main menu (a menu keeps nothing, so it
// leaves unsaved); the driver button at the top right; the two drive buttons at the bottom.
ObjectTemplate* DriveScreen() {
    return ObjectTemplate::Create("DriveScreen", [](GameObject& root) {
        RectTransform* rect = RectTransform::Ensure(&root);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* menu = root.AddComponent<DriveMenuUI>();
        menu->dragConfig = DragConfig();
        menu->areas = Assets::Find<AreaCollection>(kAreas);
        menu->driverTemplate = Assets::Find<ObjectTemplate>(kVillagerBody);
        auto* leave = root.AddComponent<LoadArea>();
        leave->areaScene = kMainMenuScene;
        leave->saveBeforeLoading = false;
        CornerButton("Home", root.GetTransform(), "Home", {0, 1}, {90, -60}, kPaper)->onClick.Add([leave = Weak<LoadArea>(leave)] {
            if (leave) leave->Load();
        });
        CornerButton("Driver", root.GetTransform(), "Driver", {1, 1}, {-110, -60}, kPaper)->onClick.Add([weak = Weak<DriveMenuUI>(menu)] {
            if (weak) weak->OnPickDriver();
        });
        HoldButton(menu, CornerButton("Left", root.GetTransform(), "<", {0, 0}, {110, 90}, kPaper), &DriveMenuUI::LeftDown,
                   &DriveMenuUI::LeftUp);
        HoldButton(menu, CornerButton("Right", root.GetTransform(), ">", {1, 0}, {-110, 90}, kPaper), &DriveMenuUI::RightDown,
                   &DriveMenuUI::RightUp);
    });
}

void BuildDriveScene(ObjectTemplate* screen) {
    auto* drive = GameObject::Create("Drive")->AddComponent<DriveVehicleArea>();
    drive->_rootScene = kDriveScene;
    drive->_collection = Assets::Find<AreaCollection>(kAreas);
    drive->_menuTemplate = screen;
    drive->_lastSelectedVehicleKey = std::string(kLastSelectedVehicleKey);
    drive->_vehicleLibrary = Assets::Find<VehicleDataLibrary>(kVehicleLibrary);
    drive->_touchPlayerController = PlayerControllerTemplate();
    drive->_addressableActorFactory = ProcessFactory();
    AreaSettings();
    AreaCamera(kSky, kFarmCameraY);
    SceneRootUI();

    Picture("scenery/sky", nullptr, {0, kFarmCameraY, 40}, -40);
    drive->_parallaxBackgrounds = {Layer("Hills", "scenery/hills", -3.2f, 30, -30, kHillsPerWidth),
                                   Layer("Trees", "scenery/trees", -3.1f, 20, -25, kTreesPerWidth)};
    // The ground's texture scrolls; the pictures either side share its material, so they scroll with it.
    SpriteRenderer* ground = Picture("scenery/ground", nullptr, {0, -3.05f, 0}, 0);
    drive->_backgroundRenderer = ground;
    for (const float x : {-23.98f, 23.98f})
        Picture("scenery/ground", nullptr, {x, -3.05f, 0}, 0)->SetSharedMaterial(ground->GetMaterial());

    // The vehicle bobs over the landscape's bumps, one a texture width.
    GameObject* spawn = GameObject::Create("VehicleSpawnPoint");
    spawn->GetTransform()->SetPosition({0, -3, 0});
    drive->_vehicleSpawnPoint = spawn->GetTransform();
    auto* bumps = spawn->AddComponent<VehicleDriveAnimator>();
    bumps->_driveSurface = drive->_backgroundRenderer;
    bumps->_landscapeAnimationCurve =
        AnimationCurve({{0, 0, 0, 0}, {0.3f, 0.05f, 0, 0}, {0.5f, 0, 0, 0}, {0.8f, 0.08f, 0, 0}, {1, 0, 0, 0}});
}

} // namespace

void RegisterDriveScene() {
    auto* tractor = Assets::Create<VehicleData>("TractorData");
    tractor->id = std::string(kTractorId);
    tractor->templateAssetsLocation = FactoryKey(kTractorId);
    // The same tractor in the catalogue, to be had in the swap shop.
    auto* twin = Assets::Create<VehicleData>("TractorTwinData");
    twin->id = std::string(kTractorTwinId);
    twin->templateAssetsLocation = FactoryKey(kTractorId);
    twin->isLocked = true;
    twin->unlockKey = TextReference::Fixed(std::string("unlocks.vehicles.") + kTractorTwinId);
    auto* library = Assets::Create<VehicleDataLibrary>(kVehicleLibrary);
    library->vehicles = {tractor, twin};

    Addressables::RegisterScene(kDriveScene.runtimeKey, kDriveSceneName);
    ObjectTemplate* screen = DriveScreen();
    Scenes::Register({kDriveSceneName, -1, [screen](Scene) { BuildDriveScene(screen); }});
}

void AddDriveSceneKey(GameObject& root) { LeaveOnKey(root, kDriveScene, KeyCode::V); }

} // namespace Farmyard::Content
