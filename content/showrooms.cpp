/*
 * Builds two showroom scenes, one for characters and one for vehicles, where pawns stand in a row
 * and the camera moves along them. RegisterShowrooms creates the outline assets and binds each
 * scene to its builder, so it must run before either scene is opened. A builder makes the play
 * area, then the tray, then a menu layer that starts hidden, and last a listener for the area's
 * load event. That event brings up the menu; in the vehicle scene a routine fills the tray first.
 * Callbacks hold weak references, because the scene may be left before they run.
 */
#include "content/showrooms.h"

#include "content/actor_building.h"
#include "content/drive_scene.h"
#include "content/farm_characters.h"
#include "content/game_modes.h"
#include "content/menu_area.h"
#include "content/pictures.h"
#include "content/player_controller.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "abilities/controllers/controller_collection.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_outline.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/presentation/character_outline_mapping_collection.h"
#include "actors/vehicles/vehicle_data.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "actors/vehicles/vehicle_outline.h"
#include "core/id/unique_id.h"
#include "flow/save/unlock_utils.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera_collection.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/characters_menu_ui.h"
#include "ui/menus/vehicles_menu_ui.h"
#include "ui/root/root_ui.h"
#include "ui/selection/object_selection.h"

#include <functional>
#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::CharacterSelection;
using Veltra::UI::CharactersMenuUI;
using Veltra::UI::ObjectSelectionMenuUI;
using Veltra::UI::VehicleSelection;
using Veltra::UI::VehiclesMenuUI;

namespace {

// Each scene name is used for the addressable lookup, for the scene registration and as the name
// of the area's object.
constexpr const char* kCharactersSceneName = "CharactersShowroom";
constexpr const char* kVehiclesSceneName = "VehiclesShowroom";
constexpr const char* kPartsMaterial = "CharacterPartsMaterial";
constexpr const char* kOutlineMaterial = "CharacterOutlineMaterial";
constexpr const char* kOutlines = "CharacterOutlines";
constexpr const char* kOutlineTemplate = "CharacterOutline";
const Color kSky(0.8f, 0.9f, 1.0f, 1);
// Where the row stands: the pawns' feet on the ground's top.
constexpr float kRowY = -3;
// Both the camera's start height and its lower and upper limits use this value, so a drag can move
// it sideways but not up or down.
constexpr float kCameraY = -1;

// An outline object for under a character's skeleton: the skeleton's mesh in outline materials.
ObjectTemplate* OutlineTemplate() {
    return ObjectTemplate::Create(kOutlineTemplate, [](GameObject& root) {
        root.AddComponent<MeshFilter>();
        root.AddComponent<MeshRenderer>();
        // The collection is looked up by name, so it has to be created before this builder runs.
        // RegisterShowrooms makes it ahead of the template.
        root.AddComponent<CharacterOutline>()->OutlineCollection = Assets::Find<CharacterOutlineMappingCollection>(kOutlines);
    });
}

// The characters' skeletons draw with the parts material the outline collection knows; the
// outline goes just behind its character.
void DressForOutline(CharacterSelection& tray) {
    // Empty entries and characters without a skeleton are skipped, and one without an outline
    // still gets its material.
    for (Draggable2DCharacter* character : tray.GetHeldItemsAsCharacters()) {
        SkeletonAnimation* skeleton = character ? character->SkeletonAnimation() : nullptr;
        if (!skeleton) continue;
        // Fills in a missing material but leaves one already set. The outline mapping is keyed on
        // the parts material, so a skeleton drawing with another one has no entry in it.
        if (!skeleton->SharedMaterial()) skeleton->SetSharedMaterial(Assets::Find<Material>(kPartsMaterial));
        auto* outline = character->GetComponentInChildren<CharacterOutline>(true);
        // One step below the skeleton: a skeleton at order 7 puts its outline at 6, so the body
        // covers all but the rim.
        if (MeshRenderer* own = outline ? outline->Renderer() : nullptr) own->SetSortingOrder(skeleton->SortingOrder() - 1);
    }
}

// Calls `loaded` once the area has filled its trays and made its controller.
void WhenLoaded(PlayArea* area, const char* eventName, std::function<void()> loaded) {
    // An event already registered under this name is used again, so opening the scene a second
    // time doesn't create another.
    ObjectGameEvent* event = Assets::Find<ObjectGameEvent>(eventName);
    area->_onLoadFinished = event ? event : Assets::Create<ObjectGameEvent>(eventName);
    // The listener is a component of the area's own object and so belongs to this visit to the
    // scene, while the event is a named asset that can outlast it.
    auto* listener = area->GetGameObject()->AddComponent<GameEventListener<Object*>>();
    listener->gameEvent = area->_onLoadFinished;
    // The event's object is ignored; the callback already carries what it needs. It runs each time
    // the event is raised, so it should bear being repeated.
    listener->response.Add([loaded = std::move(loaded)](Object* const&) { loaded(); });
}

// A showroom's play area: the ground, a camera the touch drags sideways, the root UI, and the
// ways back to the main menu.
PlayArea* ShowroomArea(const char* name, const AssetReference& scene) {
    // The area finds its collection and factories by asset name, so these must be registered
    // before the scene is built. The caller adds the tray and the menu.
    auto* area = GameObject::Create(name)->AddComponent<PlayArea>();
    area->_rootScene = scene;
    area->_collection = Assets::Find<AreaCollection>(kAreas);
    area->_actorFactories = Assets::Find<ActorFactoryCollection>("ActorFactories");
    area->_dragConfig = DragConfig();
    area->_cameraLimit = PlayArea::CameraLimitType::Center;
    area->_minCameraPosition = {-2, kCameraY};
    area->_maxCameraPosition = {2, kCameraY};
    AreaSettings();
    AreaCamera(kSky, kCameraY);
    AddSaveGame(area->GetGameObject());

    GameObject* ground = GameObject::Create("Ground collider", area->GetTransform());
    ground->SetLayer(kGroundLayer);
    // The box is 2 high and placed by its centre, so centring it one below kRowY (-4 for a row at
    // -3) brings its top level with the pawns' feet.
    ground->GetTransform()->SetPosition({0, kRowY - 1, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({400, 2});
    // Eleven ground pictures, 20 apart, from x = -40 to x = 160. They reach further right than
    // left.
    for (int i = -2; i <= 8; ++i) Picture("scenery/ground", nullptr, {static_cast<float>(i) * 20, kRowY - 0.05f, 0}, 0);
    LeaveOnKey(*area->GetGameObject(), kMainMenuScene, KeyCode::Escape, true);
    return area;
}

// A tray that lays its pawns out in a row on the ground and never scrolls itself: the camera
// moves along it instead.
template <typename T> T* Row(PlayArea* area, const char* name) {
    // The tray component sits on the outer object and its contents go under the inner one, so the
    // contents can be moved without moving the tray.
    GameObject* root = GameObject::Create(name, area->GetTransform());
    root->GetTransform()->SetPosition({0, kRowY, 0});
    GameObject* row = GameObject::Create("Row", root->GetTransform());
    auto* tray = root->AddComponent<T>();
    tray->_contentParent = row->GetTransform();
    tray->_areas = Assets::Find<AreaCollection>(kAreas);
    tray->_cameras = Assets::Find<MainCameraCollection>(kMainCameras);
    tray->_canDragSelection = false;
    tray->_spacing = kShowroomSpacing;
    tray->_minPos = 0;
    tray->_maxPos = 0;
    // A touch on a pawn drags the camera.
    tray->_setElementsToNonInteractive = true;
    return tray;
}

// The menu layer `T` over the whole screen (touches between its buttons reach the world), with
// Home at the top left, which leaves saving.
template <typename T> T* MenuLayer(UI::RootUI* root, const char* name, LoadArea* toMenu) {
    // The root and its layered controller must both exist here, as neither is checked. Activate,
    // which runs later, does check them.
    Transform* canvas = root->GetTransform();
    GameObject* object = UIRect(name, canvas, {0, 0}, {1, 1});
    auto* menu = object->AddComponent<T>();
    menu->dragConfig = DragConfig();
    menu->areas = Assets::Find<AreaCollection>(kAreas);
    menu->mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    menu->controllers = Assets::Find<ControllerCollection>(kControllers);
    menu->CameraRecenteringSpeed = 8;
    Button* home = UIButton("Home", object->GetTransform(), "Home", {140, 80}, {0, 0}, kPaper);
    RectTransform* rect = RectTransform::Ensure(home->GetGameObject());
    // The anchors are set before the position, which is measured from them. From the top left
    // corner, with a centred pivot, a 140 x 80 button at (90, -60) keeps 20 from the left edge (90
    // - 70) and 20 from the top (60 - 40).
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetAnchoredPosition({90, -60});
    home->onClick.Add([leave = Weak<LoadArea>(toMenu)] {
        if (leave) leave->Load();
    });
    UI::LayeredUIController* layers = root->_layeredController.Get();
    // The menu is entered among the default layers and also registered at once, then switched off.
    // It stays hidden until Activate is called for it.
    layers->_defaultLayers.emplace_back(menu);
    layers->RegisterLayer(menu);
    object->SetActive(false);
    return menu;
}

// A button at the bottom of the screen, `x` from its middle.
Button* BottomButton(Transform* parent, const char* name, const char* text, float x, Color color) {
    // The zero position given to UIButton is replaced below, once the button is anchored to the
    // bottom edge. With a centred pivot, a height of 90 at y = 70 leaves 25 beneath it. Buttons
    // 200 wide at -330, 0 and 330 have 130 between them.
    Button* button = UIButton(name, parent, text, {200, 90}, {0, 0}, color);
    RectTransform* rect = RectTransform::Ensure(button->GetGameObject());
    rect->SetAnchorMin({0.5f, 0});
    rect->SetAnchorMax({0.5f, 0});
    rect->SetAnchoredPosition({x, 70});
    return button;
}

// Does nothing when the root is null or has no layered controller, so load callbacks can pass on a
// weak reference that has run out.
void Activate(UI::RootUI* root, ObjectSelectionMenuUI* menu) {
    if (UI::LayeredUIController* layers = root ? root->_layeredController.Get() : nullptr) layers->ActivateLayer(menu, -1);
}

// Wires the tray completely before handing it to the area, then builds the menu from the tray's
// library, and sets the load listener last, when all it captures exists.
void BuildCharactersShowroom() {
    PlayArea* area = ShowroomArea(kCharactersSceneName, kCharactersShowroomScene);
    auto* tray = Row<CharacterSelection>(area, "CharacterSelection");
    tray->_characterLibrary = Assets::Find<CharacterDataLibrary>("CharacterLibrary");
    ActorFactoryCollection* factories = area->ActorFactories();
    // The cast gives null both when there is no active factory and when the first active one is of
    // another kind, so the tray may be left without a factory.
    tray->_addressableActorFactory =
        dynamic_cast<AddressableActorFactory*>(factories ? factories->FirstActiveAndEnabled() : nullptr);
    tray->_characterAssetsLocation = FactoryKey(kVillagerBody);
    tray->_isCharacterCustomizedKey = std::string("is_customized");
    area->_characterSelection = tray;

    UI::RootUI* root = SceneRootUI();
    // The area's object carries two LoadArea components, one to the main menu and one to the
    // creator. Looking one up by type would not tell them apart, so each is passed on by pointer.
    auto* toMenu = area->GetGameObject()->AddComponent<LoadArea>();
    toMenu->areaScene = kMainMenuScene;
    auto* menu = MenuLayer<CharactersMenuUI>(root, "CharactersMenu", toMenu);
    menu->_characterLibrary = tray->_characterLibrary;
    menu->lastSelectedCharacterKey = std::string(kLastSelectedCharacterKey);
    menu->outlineTemplate = Assets::Find<ObjectTemplate>(kOutlineTemplate);
    auto* toCreator = area->GetGameObject()->AddComponent<LoadArea>();
    toCreator->areaScene = kMakeCharacterScene;
    menu->CharacterCreationLoadArea = toCreator;

    Transform* screen = menu->GetTransform();
    Button* add = BottomButton(screen, "AddCharacter", "New", -330, kGo);
    Button* first = UIButton("MakeACharacter", screen, "Make a character", {420, 140}, {0, 0}, kGo);
    Button* edit = BottomButton(screen, "EditCharacter", "Edit", 0, kPaper);
    Button* editCharacter = UIButton("EditCharacterSmall", screen, "Edit", {120, 60}, {0, 140}, kPaper);
    Button* remove = BottomButton(screen, "DeleteCharacter", "Delete", 330, kStop);
    // The menu receives the button objects, while the clicks are connected here. A new button
    // needs both.
    menu->addButtonObject = add->GetGameObject();
    menu->firstEmptyCharacterButton = first->GetGameObject();
    menu->editButtonObject = edit->GetGameObject();
    menu->editButtonCharacterObject = editCharacter->GetGameObject();
    menu->deleteButtonObject = remove->GetGameObject();
    Weak<CharactersMenuUI> weak = menu;
    // The large first-character button and the ordinary New button do the same thing. Both go
    // through the menu's own method, whereas the edit buttons load the creator scene directly.
    for (Button* create : {add, first})
        create->onClick.Add([weak] {
            if (weak) weak->GoToCreateCharacter();
        });
    // Editing opens the creator on the selected character, whose id the memory holds.
    for (Button* change : {edit, editCharacter})
        change->onClick.Add([leave = Weak<LoadArea>(toCreator)] {
            if (leave) leave->Load();
        });
    remove->onClick.Add([weak] {
        if (weak) weak->OnDeleteCharacter();
    });

    // If the menu or the tray is gone, nothing is done. Otherwise the layer is activated before
    // the menu is told that its characters are ready, and the skeletons are dressed last.
    WhenLoaded(area, "CharactersShowroomLoaded", [root = Weak<UI::RootUI>(root), weak, tray = Weak<CharacterSelection>(tray)] {
        if (!weak || !tray) return;
        Activate(root.Get(), weak.Get());
        weak->OnCharactersInitialized();
        DressForOutline(*tray);
    });
}

// Every sprite of a vehicle gets an outline the menu thickens on the selected one.
void Outline(Base2DActor& vehicle) {
    // Meant to be called once for each vehicle, since it adds outlines without looking for
    // existing ones. The sprites are gathered into a list first, so adding components doesn't
    // disturb the search.
    std::vector<SpriteRenderer*> sprites;
    vehicle.GetGameObject()->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* sprite : sprites) {
        auto* outline = sprite->GetGameObject()->AddComponent<VehicleOutline>();
        outline->spriteRenderer = sprite;
        outline->_outlineColor = Color(1, 0.9f, 0.3f, 1);
    }
}

// Until the vehicle tray fills itself: every unlocked vehicle of the library, made by the
// factory and known by its vehicle id, which the drive scene looks the remembered one up by.
Engine::Routine FillVehicles(Weak<VehicleSelection> tray, Weak<AddressableActorFactory> factory, std::function<void()> done) {
    // The parameters are taken by value because the routine pauses between frames and outlives the
    // call that started it. References to the caller's variables would dangle after the first
    // pause.
    const VehicleDataLibrary* library = Assets::Find<VehicleDataLibrary>(kVehicleLibrary);
    // A tray that already has items is left as it is, so a second load event doesn't double the
    // vehicles. A missing factory or library also skips the filling, but `done` still runs and the
    // menu still appears.
    if (tray && factory && library && tray->TrayItems().empty()) {
        // The unlocked vehicles are copied out before the first pause, so no loop over the
        // library's own list is left open while frames pass.
        std::vector<Weak<VehicleData>> offered;
        for (const auto& data : library->vehicles)
            if (data && UnlockUtils::IsUnlocked(*data)) offered.push_back(data);
        for (const Weak<VehicleData>& data : offered) {
            // The vehicles are made one after another, each awaited before the next is asked for,
            // so they enter the tray in the library's order.
            Promise<Base2DActor*> made = factory->CreateActor(data->templateAssetsLocation, tray->GetTransform());
            while (made.IsPending()) co_await NextFrame();
            // The scene may have been left during the wait. Ending here also skips `done`, as
            // there is no tray left to show.
            if (!tray) co_return;
            Base2DActor* vehicle = made.IsResolved() ? made.Value() : nullptr;
            // A vehicle that could not be made is passed over, and the rest still follow.
            if (!vehicle || !data) continue;
            // The id is set before the vehicle enters the tray, so the tray never holds one that
            // still lacks its library id.
            if (auto* id = vehicle->UniqueID()) id->SetID(data->id.Value());
            Outline(*vehicle);
            tray->AddActorIntoTray(vehicle);
        }
        // Positions are settled once, after the last vehicle is in, rather than after each one.
        tray->SettleActorsInToPosition(true);
    }
    done();
}

// Follows the same order as the characters' scene, but the tray is filled by FillVehicles after
// the area has loaded, so the menu comes up later.
void BuildVehiclesShowroom() {
    PlayArea* area = ShowroomArea(kVehiclesSceneName, kVehiclesShowroomScene);
    auto* tray = Row<VehicleSelection>(area, "VehicleSelection");
    area->_vehicleSelection = tray;
    UI::RootUI* root = SceneRootUI();
    auto* toMenu = area->GetGameObject()->AddComponent<LoadArea>();
    toMenu->areaScene = kMainMenuScene;
    auto* menu = MenuLayer<VehiclesMenuUI>(root, "VehiclesMenu", toMenu);
    menu->lastSelectedVehicleKey = std::string(kLastSelectedVehicleKey);
    Button* drive = BottomButton(menu->GetTransform(), "DriveVehicle", "Drive", 0, kGo);
    menu->driveButtonObject = drive->GetGameObject();
    auto* toDrive = area->GetGameObject()->AddComponent<LoadArea>();
    toDrive->areaScene = kDriveScene;
    drive->onClick.Add([leave = Weak<LoadArea>(toDrive)] {
        if (leave) leave->Load();
    });

    Weak<VehiclesMenuUI> weak = menu;
    WhenLoaded(area, "VehiclesShowroomLoaded", [root = Weak<UI::RootUI>(root), weak, tray = Weak<VehicleSelection>(tray),
                                                area = Weak<PlayArea>(area)] {
        if (!weak || !tray || !area) return;
        ActorFactoryCollection* factories = area->ActorFactories();
        // The factory is looked up when the area has loaded, not while the scene is being built.
        // It may be null, and FillVehicles then leaves the tray empty.
        Weak<AddressableActorFactory> factory =
            dynamic_cast<AddressableActorFactory*>(factories ? factories->FirstActiveAndEnabled() : nullptr);
        // The routine runs on the area, and its closing callback tests the menu again because
        // frames may have passed since the test above.
        StartRoutine(area.Get(), FillVehicles(tray, factory, [root, weak] {
                         if (!weak) return;
                         Activate(root.Get(), weak.Get());
                         weak->OnVehiclesInitialized();
                     }));
    });
}

} // namespace

// The order matters: the materials come first, then the mapping that joins them, then the
// collection that holds it, and last the template whose builder finds that collection.
void RegisterShowrooms() {
    auto* parts = Assets::Create<Material>(kPartsMaterial);
    auto* outline = Assets::Create<Material>(kOutlineMaterial, Material::OutlineShaderName);
    outline->SetColor("_Color", Color(1, 0.85f, 0.2f, 1));
    outline->SetFloat(Material::OutlineWidthProperty, 0.08f);
    auto* mapping = Assets::Create<CharacterOutlineMapping>("CharacterPartsOutline");
    // Pairs the material the skeletons draw with and the one their outline uses. DressForOutline
    // assigns this same parts material, which is what lets a skeleton match the pair.
    mapping->CharacterPartsMaterial = parts;
    mapping->CharacterOutlineMaterial = outline;
    Assets::Create<CharacterOutlineMappingCollection>(kOutlines)->Add(mapping);
    OutlineTemplate();

    // Opening a scene takes two steps: its runtime key leads to a name, and the name leads to the
    // builder. Both registrations must therefore use the same constant.
    Addressables::RegisterScene(kCharactersShowroomScene.runtimeKey, kCharactersSceneName);
    Scenes::Register({kCharactersSceneName, -1, [](Scene) { BuildCharactersShowroom(); }});
    Addressables::RegisterScene(kVehiclesShowroomScene.runtimeKey, kVehiclesSceneName);
    Scenes::Register({kVehiclesSceneName, -1, [](Scene) { BuildVehiclesShowroom(); }});
}

// Adds the ways in from the main menu, C for the characters and W for the vehicles. The scenes
// they lead to are bound to their builders in RegisterShowrooms.
void AddShowroomKeys(GameObject& mainMenuRoot) {
    LeaveOnKey(mainMenuRoot, kCharactersShowroomScene, KeyCode::C);
    LeaveOnKey(mainMenuRoot, kVehiclesShowroomScene, KeyCode::W);
}

} // namespace Farmyard::Content
