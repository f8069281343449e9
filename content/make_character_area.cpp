/*
 * Builds the character creator: its sounds, the template of a part button, the screen with tabs
 * and grid, and the scene that joins them to a dressable character. Registration makes the sounds
 * and templates first, because the scene's builder captures the finished screen and the screen
 * finds its sounds by name. The tabs and part buttons only forward clicks to the menu components,
 * through weak handles. Home tells the menu first and then loads through the LoadArea that the
 * scene's builder put on the scene root, which saves before it leaves.
 */
#include "content/make_character_area.h"

#include "content/actor_building.h"
#include "content/farm_characters.h"
#include "content/game_modes.h"
#include "content/menu_area.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/ui_building.h"

#include "actors/characters/character_data_library.h"
#include "actors/characters/draggable_2d_character.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/svg_pictures.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/make_character_area.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/save_on_quit.h"
#include "ui/menus/character_part_button.h"
#include "ui/menus/character_part_type_button.h"
#include "ui/menus/make_character_menu_ui.h"

#include <cmath>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::CharacterPartButton;
using Veltra::UI::CharacterPartTypeButton;
using Veltra::UI::MakeCharacterMenuUI;

namespace {

// Ties the addressable key to the registered scene, so both registrations have to use this one
// name; the root object carries it too.
const char* const kSceneName = "MakeCharacter";
const char* const kVillagerSkeleton = "VillagerSkeleton";
// The three sound names are used twice, to register the sets and to find them again when the
// screen is built.
const char* const kHeadSound = "MakeCharacterHeadSound";
const char* const kBodySound = "MakeCharacterBodySound";
const char* const kLegsSound = "MakeCharacterLegsSound";

const Color kBackground(0.8f, 0.9f, 0.75f, 1);

// The camera shows the character large: 144 screen pixels a world unit.
constexpr float kCreatorCameraSize = 2.5f;
constexpr Vector2 kCellSize{160, 160};
// The part buttons draw their skeleton this many canvas units a skeleton unit, shrunk by the
// holder to fit a cell: the part buttons' placements are made for a skeleton of that scale.
constexpr float kPartPixelsPerUnit = 500;
// Together with the scale above, a skeleton unit comes out at 500 * 0.55 = 275 canvas units in a
// cell.
constexpr float kPartHolderScale = 0.55f;
constexpr float kTau = 6.2831853f;

// A short rising chirp at `pitch` Hz when a part goes on.
AudioClip* Chirp(const char* name, float pitch) {
    // The phase pitch * (1 + 2t) * t gives a momentary frequency of pitch * (1 + 4t): a 660 Hz
    // chirp rises to 1056 Hz at 0.15 seconds. By then the decay exp(-3) has brought the level from
    // 0.4 down to about 0.02, so the end makes no audible click.
    return SynthesizedClip(name, 0.15f, [pitch](float t) {
        return 0.4f * std::exp(-20 * t) * std::sin(kTau * pitch * (1 + 2 * t) * t);
    });
}

// A cell of the grid: a paper square, its part's icon and the part on a small skeleton.
ObjectTemplate* PartButtonTemplate() {
    // The root carries the clickable face, and the icon and the skeleton are both hung on it; the
    // CharacterPartButton gets references to both and is not told here which part it stands for.
    return ObjectTemplate::Create("CharacterPartButton", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta(kCellSize);
        auto* face = root.AddComponent<Image>();
        face->SetColor(kPaper);
        auto* click = root.AddComponent<Button>();
        // The face is the one graphic here that takes touches; the icon and the skeleton lying
        // over it are taken out of raycasts so that a tap anywhere in the cell reaches the button.
        click->SetTargetGraphic(face);
        auto* button = root.AddComponent<CharacterPartButton>();
        button->button = click;
        auto* icon = UIRect("Icon", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f})->AddComponent<Image>();
        icon->SetRaycastTarget(false);
        button->icon = icon;
        GameObject* holder = UIRect("SkeletonHolder", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f});
        holder->GetTransform()->SetLocalScale({kPartHolderScale, kPartHolderScale, 1});
        // A canvas of its own lets the skeleton use a different pixel scale without changing the
        // icon or the rest of the screen.
        holder->AddComponent<Canvas>()->SetReferencePixelsPerUnit(kPartPixelsPerUnit);
        GameObject* skeleton = UIRect("Skeleton", holder->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f});
        auto* graphic = skeleton->AddComponent<SkeletonGraphic>();
        // Found when a button is built, so the villager's skeleton has to be registered before
        // then.
        graphic->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>(kVillagerSkeleton));
        graphic->SetRaycastTarget(false);
        button->characterSkeleton = graphic;
        click->onClick.Add([button = Weak<CharacterPartButton>(button)] {
            if (button) button->OnClicked();
        });
    });
}

// A tab: its name on a soft button, a bar under it showing whether it is open.
CharacterPartTypeButton* Tab(Transform* parent, const char* name, float x) {
    // The tabs stand at y = 270 and are 80 high, so they end at 230. The bar is centred 12 below
    // that edge and reaches down to 211, clear of the grid, whose top is at 190.
    Button* button = UIButton(name, parent, name, {180, 80}, {x, 270}, kSoft);
    auto* tab = button->GetGameObject()->AddComponent<CharacterPartTypeButton>();
    tab->graphics.emplace_back(button->GetGameObject()->GetComponent<Image>());
    auto* bar = UIRect("Bar", button->GetTransform(), {0.5f, 0}, {0.5f, 0}, {160, 14}, {0, -12})->AddComponent<Image>();
    bar->SetRaycastTarget(false);
    tab->image = bar;
    tab->selectedSprite = SvgPictures::Load("menu/tab_selected");
    tab->unselectedSprite = SvgPictures::Load("menu/tab_unselected");
    return tab;
}

// Fills the menu component with its assets, the grid and the tabs. The part button template is
// passed in and handed on, as this function places no part buttons itself.
ObjectTemplate* MakeCharacterScreen(ObjectTemplate* partButton) {
    return ObjectTemplate::Create("MakeCharacterScreen", [partButton](GameObject& root) {
        RectTransform* full = RectTransform::Ensure(&root);
        full->SetAnchorMin({0, 0});
        full->SetAnchorMax({1, 1});
        full->SetSizeDelta({0, 0});
        auto* menu = root.AddComponent<MakeCharacterMenuUI>();
        menu->dragConfig = DragConfig();
        menu->lastSelectedCharacterKey = std::string(kLastSelectedCharacterKey);
        menu->partButtonTemplate = partButton;
        menu->characterLibrary = Assets::Find<CharacterDataLibrary>("CharacterLibrary");
        menu->areas = Assets::Find<AreaCollection>(kAreas);
        menu->mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
        menu->headPartSFX = Assets::Find<SoundSet>(kHeadSound);
        menu->bodyPartSFX = Assets::Find<SoundSet>(kBodySound);
        menu->legsPartSFX = Assets::Find<SoundSet>(kLegsSound);
        // The character's feet, left of the grid.
        menu->characterRoot =
            RectTransform::Ensure(UIRect("CharacterRoot", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-330, -230}));

        GameObject* grid = UIRect("Parts", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 380}, {300, 0});
        // Three cells and two gaps need 520 of the 560 units of width, and a fourth would need
        // 700. Two rows need 340 of the 380 units of height.
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->SetCellSize(kCellSize);
        layout->SetSpacing({20, 20});
        menu->contentGrid = layout;

        // One weak handle shared by the tab and Home callbacks, so a click after the menu is
        // destroyed does not reach into it.
        const Weak<MakeCharacterMenuUI> self = menu;
        // The tabs are 180 wide at steps of 200, which leaves gaps of 20, and the middle one
        // stands over the grid's centre at x = 300.
        CharacterPartTypeButton* head = Tab(root.GetTransform(), "Head", 100);
        head->GetComponent<Button>()->onClick.Add([self] {
            if (self) self->OnHeadClicked();
        });
        CharacterPartTypeButton* body = Tab(root.GetTransform(), "Body", 300);
        body->GetComponent<Button>()->onClick.Add([self] {
            if (self) self->OnBodyClicked();
        });
        CharacterPartTypeButton* legs = Tab(root.GetTransform(), "Legs", 500);
        legs->GetComponent<Button>()->onClick.Add([self] {
            if (self) self->OnLegsClicked();
        });
        menu->headButton = head;
        menu->bodyButton = body;
        menu->legsButton = legs;

        Button* home = UIButton("Home", root.GetTransform(), "Home", {180, 80}, {0, 0}, kPaper);
        RectTransform* homeRect = RectTransform::Ensure(home->GetGameObject());
        // Moves the button from the screen's centre to the top left corner. The position is
        // relative to the anchors, so it has to be set again for the new ones.
        homeRect->SetAnchorMin({0, 1});
        homeRect->SetAnchorMax({0, 1});
        homeRect->SetAnchoredPosition({90, -60});
        // The menu's OnBack comes first, so that it runs before the load begins. The LoadArea sits
        // on the scene's root and not on this screen, which is why it is searched for and may be
        // absent.
        home->onClick.Add([self] {
            if (self) self->OnBack();
            if (auto* leave = FindObjectOfType<LoadArea>()) leave->Load();
        });
    });
}

} // namespace

// Calls the helper function that adds a LoadArea and a key listener to the menu's root; it is not
// the component class of the same name.
void AddMakeCharacterKey(GameObject& mainMenuRoot) { LeaveOnKey(mainMenuRoot, kMakeCharacterScene, KeyCode::M); }

// Has to run before anything loads the creator by its scene reference, since it links that
// reference's key to the scene.
void RegisterMakeCharacterArea() {
    SoundSetOf(kHeadSound, {Chirp("make_character_head", 660)}, false);
    SoundSetOf(kBodySound, {Chirp("make_character_body", 520)}, false);
    SoundSetOf(kLegsSound, {Chirp("make_character_legs", 400)}, false);
    ObjectTemplate* screen = MakeCharacterScreen(PartButtonTemplate());
    Addressables::RegisterScene(kMakeCharacterScene.runtimeKey, kSceneName);
    Scenes::Register({kSceneName, -1, [screen](Scene) {
                          GameObject* root = GameObject::Create(kSceneName);
                          auto* area = root->AddComponent<MakeCharacterArea>();
                          area->_rootScene = kMakeCharacterScene;
                          area->_collection = Assets::Find<AreaCollection>(kAreas);
                          area->_menuTemplate = screen;
                          AreaSettings();
                          AreaCamera(kBackground);
                          // Runs after AreaCamera so that there is a camera to find. The
                          // orthographic size is half the visible height: 2.5 shows 5 world units,
                          // and 720 / 5 gives the 144 pixels a unit.
                          if (GameObject* camera = GameObject::Find("Main Camera"))
                              camera->GetComponent<Camera>()->SetOrthographicSize(kCreatorCameraSize);
                          SceneRootUI();
                          Draggable2DCharacter* character = VillagerBody(*GameObject::Create("Character"));
                          // Kept in the character tray: the next play area's tray shows it.
                          character->Draggable()->SetIsInSelection(true);
                          // The area gets the very character that stands in the scene, so it has
                          // to be created before this line.
                          area->_character = character;
                          // What is dressed here is the child's: leaving and quitting save it.
                          AddSaveGame(root);
                          root->AddComponent<SaveOnQuit>();
                          auto* toMenu = root->AddComponent<LoadArea>();
                          toMenu->areaScene = kMainMenuScene;
                          // Unlike the plain menu exits, this one saves, or the new clothes would
                          // be lost on the way to the main menu.
                          toMenu->saveBeforeLoading = true;
                      }});
}

} // namespace Farmyard::Content
