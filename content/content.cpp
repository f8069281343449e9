/*
 * Fills the engine's registries with what the game runs on, then leaves the building to callbacks.
 * RegisterAll goes from pictures through the assets of each feature to the shared services and
 * finally the scenes. Templates and scenes are handed over as lambdas that put their objects
 * together, and they find what they need by string key, label or asset name. The same constants
 * therefore appear at the registering end and at the using end, and an asset has to be registered
 * before a builder that looks it up runs.
 */
#include "content/content.h"

#include "content/achievements.h"
#include "content/art_files.h"
#include "content/character_select_area.h"
#include "content/characters.h"
#include "content/day_night.h"
#include "content/costume_area.h"
#include "content/make_character_area.h"
#include "content/downloads.h"
#include "content/drive_scene.h"
#include "content/picnic_basket.h"
#include "content/far_side.h"
#include "content/farm_area.h"
#include "content/farm_characters.h"
#include "content/farm_duckling.h"
#include "content/farm_field.h"
#include "content/farm_props.h"
#include "content/farm_reveals.h"
#include "content/farm_scene_props.h"
#include "content/farm_items.h"
#include "content/farm_production.h"
#include "content/farm_produce.h"
#include "content/farm_growth.h"
#include "content/farm_hints.h"
#include "content/farm_signpost.h"
#include "content/food_machine.h"
#include "content/farm_tractor.h"
#include "content/farm_vehicles.h"
#include "content/hay_bales.h"
#include "content/inventory_popup.h"
#include "content/farm_trays.h"
#include "content/farm_ui.h"
#include "content/game_modes.h"
#include "content/loading_screen.h"
#include "content/menu_area.h"
#include "content/movies_area.h"
#include "content/parental.h"
#include "content/player_controller.h"
#include "content/minigames.h"
#include "content/pictures.h"
#include "content/popups.h"
#include "content/props.h"
#include "content/sandwich_kitchen.h"
#include "content/showrooms.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/splash_video.h"
#include "content/swap_shop.h"
#include "content/test_area.h"
#include "content/ui_input.h"
#include "content/actor_building.h"

#include "actors/factories/actor_factory_controller.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_constants.h"
#include "actors/factories/actor_factory_collection.h"
#include "core/events/event_on_collection.h"
#include "core/update/update_controller.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_manager.h"
#include "engine/input/ui_input_module.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/video/video_player.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/camera/parallax_layer.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_manager.h"
#include "flow/settings/game_settings.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "flow/startup/bootstrap.h"
#include "flow/startup/save_manager_loader.h"
#include "flow/startup/splash_screen_items.h"
#include "flow/startup/startup.h"
#include "items/achievements/achievement_pool.h"
#include "media/notifications/mobile_notification_manager.h"
#include "media/render/copy_to_render_texture.h"
#include "media/parental/time_date_manager.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/show_popup.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// The registrations below use the runtimeKey of these references, and the Bootstrap scene receives
// the very same constants. Change a key here and both ends follow; write one out by hand elsewhere
// and they can part ways.
const AssetReference kInputSystem{"b1e4d7a2-5c38-4f96-8e0b-2a7c9d3f6e15", "templates/input_system"};
const AssetReference kEventSystem{"c7a2f9d4-0b61-4e38-9d5a-8f3e1c6b2a74", "templates/event_system"};
const AssetReference kAchievementPool{"e4b8c1f6-2d97-4a03-b6e5-1c9f7a2d8e40", "data/achievement_pool"};
// Labels gather addressable assets into groups. An asset joins a group through the list given when
// it is registered, and the Bootstrap scene gets the same three strings, so it needs no list of
// the single assets.
const char* const kSingletonLabel = "singletons";
const char* const kSaveManagerLabel = "savemanager";
const char* const kPreloadLabel = "preload";
// RegisterAssets creates the collection under this name and the Farm scene finds it again by it,
// so the actor factory service and the farm share one collection.
const char* const kActorFactories = "ActorFactories";

// The farm's background track starts with the area.
void Ambience(const char* soundSet) {
    GameObject* ambience = GameObject::Create("Ambience");
    auto* player = ambience->AddComponent<PlaySoundSetSpecificSoundSet>();
    // The set is looked up by name while the scene is being built, so RegisterSounds has to have
    // run by then.
    player->SoundSetToPullFrom = Assets::Find<SoundSet>(soundSet);
    // Playing hangs on the enable event instead of being called straight away. The callback holds
    // the player weakly, so it does nothing if the player is gone by the time the event fires.
    ambience->AddComponent<Interactions::EnableInteractions>()->onEnable.Add(
        [player = Weak<PlaySoundSetSpecificSoundSet>(player)] {
            if (player) player->PlayAmbientSoundSet();
        });
}

using Studio::Brackwell::Hoistel::Data::HoistelConfig;

// Registers the assets and services that belong to no single feature. Some arguments, such as the
// popup fillers and the achievement pool, are worked out during this call and not when a template
// is used, so whatever they rely on must already be registered.
void RegisterAssets() {
    RegisterSounds();
    Assets::Create<MainCameraCollection>(kMainCameras);
    // The cast gives the null pointer a type, which settles the Create that takes a HoistelConfig
    // pointer; no existing config is passed in.
    Resources::Register(Studio::Brackwell::Hoistel::Data::Constants::Hold2dConfigName,
                        HoistelConfig::Create(static_cast<const HoistelConfig*>(nullptr)));
    RegisterPicnicBasket();
    RegisterDownloads();
    RegisterTestAreaAssets();
    RegisterToyBoxAssets();

    // Built-in resources of the persistent services.
    Resources::Register("UpdateController", ObjectTemplate::Create("UpdateController", [](GameObject& root) {
                            root.AddComponent<Update::UpdateController>();
                        }));
    // Like the update controller above, this goes into Resources under a plain name, without an
    // Addressables label. The singleton label does not cover these two.
    Resources::Register("LoadingController", ObjectTemplate::Create("LoadingController", [](GameObject& root) {
                            // This has to equal the name of the scene registered as "Blank" in
                            // RegisterScenes. Rename one without the other and the controller
                            // holds the name of no scene.
                            root.AddComponent<Loading::LoadingController>()->_blankScene = "Blank";
                        }));

    // The save manager and the singleton templates, by label.
    Addressables::RegisterAsset("templates/save_manager", ObjectTemplate::Create("SaveManager", [](GameObject& root) {
                                    // The manager is given the key of the character library, not
                                    // the library itself. It also has a label of its own, apart
                                    // from the singletons, so that the splash scene can ask for
                                    // the save manager alone while Bootstrap is given the same
                                    // label later.
                                    root.AddComponent<SaveManager>()->characterLibraryAddressablePath =
                                        kCharacterLibraryKey;
                                }),
                                {kSaveManagerLabel});
    Addressables::RegisterAsset("templates/popups",
                                ObjectTemplate::Create("PopupTemplateUI",
                                                       [fill = PopupTemplates(), games = MiniGamePopupTemplates()](GameObject& root) {
                                                           // PopupTemplates and MiniGamePopupTemplates are
                                                           // called once, at registration, and their results
                                                           // are kept in the lambda. Each object made from the
                                                           // template then has both fillers run on its one
                                                           // component, the general popups first and the mini
                                                           // games' after them.
                                                           auto* popups = root.AddComponent<Veltra::UI::PopupTemplateUI>();
                                                           fill(*popups);
                                                           games(*popups);
                                                       }),
                                {kSingletonLabel});
    // The process's actor factory, which the areas' factory collection also offers.
    auto* factories = Assets::Create<ActorFactoryCollection>(kActorFactories);
    Addressables::RegisterAsset("templates/actor_factories",
                                ObjectTemplate::Create("ActorFactoryController",
                                                       [factories](GameObject& root) {
                                                           // The factory is added and given its collection
                                                           // before the controller, because the controller is
                                                           // pointed at that finished component on the same
                                                           // object.
                                                           auto* factory = root.AddComponent<AddressableActorFactory>();
                                                           factory->_collection = factories;
                                                           root.AddComponent<ActorFactoryController>()
                                                               ->_addressableActorFactoryInstance = factory;
                                                       }),
                                {kSingletonLabel});
    Addressables::RegisterAsset("templates/notifications",
                                ObjectTemplate::Create("MobileNotificationManager",
                                                       [](GameObject& root) {
                                                           root.AddComponent<Quillfen::Mobile::MobileNotificationManager>();
                                                       }),
                                {kSingletonLabel});
    RegisterParentalEvents();
    Addressables::RegisterAsset("templates/time_limits", TimeLimitTrackerTemplate(), {kSingletonLabel});
    Addressables::RegisterAsset("templates/time_date", ObjectTemplate::Create("TimeDateManager", [](GameObject& root) {
                                    // This template carries two labels, so it belongs to the
                                    // singleton group and to the preload group at once. Dropping
                                    // either one takes it out of that group only.
                                    auto* clock = root.AddComponent<TimeDateManager>();
                                    clock->noPopupScenes = NoLimitPopupScenes();
                                    root.AddComponent<Veltra::UI::ShowPopup>()->popupType =
                                        Veltra::UI::PopupTemplateUI::TemplateType::TimeLimit;
                                }),
                                {kSingletonLabel, kPreloadLabel});

    // Neither this template nor the event system's has a label: Bootstrap holds a direct reference
    // to each, so they are found by key and not as members of a group.
    Addressables::RegisterAsset(kInputSystem.runtimeKey, ObjectTemplate::Create("InputSystem", [](GameObject& root) {
                                    root.AddComponent<InputManager>();
                                    root.AddComponent<UIInputMap>();
                                }));
    Addressables::RegisterAsset(kEventSystem.runtimeKey, ObjectTemplate::Create("EventSystem", [](GameObject& root) {
                                    // The root UI navigates the layer stack from the same actions.
                                    root.AddComponent<EventSystem>()->SetSendNavigationEvents(false);
                                    root.AddComponent<UIInputModule>();
                                }));

    // RegisterAchievementAssets runs at this point, and what it returns becomes the asset behind
    // the key that Bootstrap holds as its achievementPool.
    Addressables::RegisterAsset(kAchievementPool.runtimeKey, RegisterAchievementAssets());

    // A scene takes two registrations: this one ties the addressable key to the name "Farm", and
    // the entry of the same name in RegisterScenes supplies the builder. The names must match for
    // the key to lead to the farm.
    Addressables::RegisterScene(kFarmScene.runtimeKey, "Farm");
}

// Each entry gives a name, an index and a builder. The indices 0 to 4 are each used once here; a
// scene registered elsewhere can take -1, as the costume scene does. The builders look up assets
// by name, so they count on RegisterAll having finished.
void RegisterScenes() {
    Scenes::Register({"Splash", 0, [](Scene) {
                          MainCamera(Color::Black());
                          GameObject* blocker = GameObject::Create("BlockerWhileLoading");
                          VideoPlayer* player = SplashVideo();
                          // The items component is handed the video player and the blocker, so
                          // both are made before it.
                          auto* items = GameObject::Create("SplashScreenItems")->AddComponent<SplashScreenItems>();
                          items->PlayingVideo = player;
                          items->BlockerWhileLoading = blocker;
                          // Reads the save while the splash plays; the hub waits for it.
                          GameObject::Create("SaveManagerLoader")->AddComponent<SaveManagerLoader>()->savemanagerLabel =
                              kSaveManagerLabel;
                      }});
    Scenes::Register({"Start", 1,
                      [](Scene) { GameObject::Create("Startup")->AddComponent<Startup>()->defaultScene = kMainMenuScene; },
                      true});
    Scenes::Register({"BootstrapScene", 2, [](Scene) {
                          MainCamera(Color::Black());
                          auto* bootstrap = GameObject::Create("Bootstrap")->AddComponent<Bootstrap>();
                          // Bootstrap is set up with data alone: three references and three
                          // labels. A new service template joins a labelled group through its own
                          // registration and needs no further field here.
                          bootstrap->inputSystemTemplate = kInputSystem;
                          bootstrap->eventSystemTemplate = kEventSystem;
                          bootstrap->achievementPool = kAchievementPool;
                          bootstrap->savemanagerLabel = kSaveManagerLabel;
                          bootstrap->singletonLabel = kSingletonLabel;
                          bootstrap->preloadAssetLabel = kPreloadLabel;
                      }});
    // Holds nothing but a black camera. Its name is the one given to the LoadingController as
    // _blankScene.
    Scenes::Register({"Blank", 3, [](Scene) { MainCamera(Color::Black()); }});
    // A small farm: the things to carry, kept in the save.
    Scenes::Register({"Farm", 4, [](Scene) {
                          // The area comes first because nearly all the builders below take it as
                          // their argument.
                          auto* farm = GameObject::Create("Farm")->AddComponent<PlayArea>();
                          farm->_rootScene = kFarmScene;
                          farm->_actorFactories = Assets::Find<ActorFactoryCollection>(kActorFactories);
                          farm->_dragConfig = DragConfig();
                          // The camera slides sideways only, its view kept over the ground.
                          farm->_cameraLimit = PlayArea::CameraLimitType::ViewportX;
                          // Both corners use kFarmCameraY, so the allowed range has no height: the
                          // camera can travel between the west and east ends but neither up nor
                          // down.
                          farm->_minCameraPosition = {kFarmWestEnd, kFarmCameraY};
                          farm->_maxCameraPosition = {kFarmEastEnd, kFarmCameraY};
                          GameSettings* settings = AreaSettings();
                          // The camera starts at the same height as the limits above, so it is
                          // within them from the first frame. Change the height in one place and
                          // the other has to follow.
                          AreaCamera(Color(0.56f, 0.83f, 1.0f, 1), kFarmCameraY);
                          BuildFarmScenery();
                          Ambience(kFarmAmbience);
                          BuildTestArea(farm, settings);
                          // Choose a new builder's place with care: on which side of FurnishFarm
                          // it stands decides whether its things count as part of the saved farm.
                          BuildFarmCharacters(farm);
                          BuildFarmField(farm);
                          BuildFarmGrowth(farm);
                          BuildFarmSignpost(farm);
                          BuildFoodMachine(farm);
                          BuildFarmItems(farm);
                          BuildFarmTractor(farm);
                          BuildFarmVehicles(farm);
                          BuildDayNight(farm);
                          BuildFarSide(farm);
                          BuildFarmDuckling(farm);
                          BuildFarmProps(farm);
                          BuildFarmProduce(farm);
                          // What is built after this is not saved with the farm.
                          FurnishFarm(farm);
                          BuildFarmTrays(farm);
                          BuildToyBox(farm);
                          BuildSandwichKitchen(farm);
                          BuildFarmReveals(farm);
                          BuildFarmSceneProps(farm);
                          BuildFarmProduction(farm);
                          BuildBarnHaySensor(farm);
                          BuildFarmHints(farm);
                          AddSwapShopKey(farm);
                          BuildRewardParticles();
                      }});
}

} // namespace

// Has to finish before the first scene opens, since scene builders look up what is registered
// here. A new step belongs after the steps whose assets it looks up while it runs; lookups inside
// a template or scene lambda come later and do not tie the order.
void RegisterAll() {
    // Pictures first: skeletons and scenes find them by name.
    RegisterArt();
    RegisterLoadingScreen();
    RegisterCharacters();
    RegisterFarmCharacterAssets();
    RegisterFarmFieldAssets();
    RegisterFarmGrowthAssets();
    RegisterFarmSignpostAssets();
    RegisterFoodMachineAssets();
    RegisterFarmItemAssets();
    RegisterSandwichKitchenAssets();
    RegisterFarmProductionAssets();
    RegisterFarmTractorAssets();
    RegisterFarmVehicleAssets();
    RegisterHayBaleAssets();
    RegisterFarmRevealAssets();
    RegisterFarmDucklingAssets();
    RegisterFarmPropAssets();
    RegisterFarmUIAssets();
    RegisterFarmScenePropAssets();
    RegisterFarmProduceAssets();
    RegisterDayNightAssets();
    // Stands after the feature assets, so the popup fillers and the achievement pool worked out
    // inside it can find them.
    RegisterAssets();
    RegisterPlayerController();
    RegisterGameModes();
    RegisterSwapShopAssets();
    // This only stores the builders. The farm's builder runs when the scene is opened, so steps
    // further down may still add things that it uses.
    RegisterScenes();
    // The swap shop is registered in two steps, its assets before the main scenes and its own
    // scene after them.
    RegisterSwapShopScene();
    RegisterMenuArea();
    RegisterMoviesArea();
    RegisterCharacterSelectArea();
    RegisterDriveScene();
    RegisterCostumeArea();
    RegisterMakeCharacterArea();
    RegisterShowrooms();
    // The screen copy for in-world screens is part of the renderer for the whole run.
    Veltra::CopyToRenderTexture::AddToRenderer();
}

} // namespace Farmyard::Content
