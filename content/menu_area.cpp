/*
 * Builds the main menu, the map and the parents' area, and registers a scene for each of them. A
 * scene's builder creates a MenuArea, hands it the screen template and sets up the camera and root
 * UI. Exits are LoadArea components on the screen's root, one for each destination, and buttons,
 * keys and menu events trigger them through weak handles. LeaveOnKey offers the same kind of exit
 * to other content, with a choice about saving.
 */
#include "content/menu_area.h"

#include "content/actor_building.h"
#include "content/character_select_area.h"
#include "content/costume_area.h"
#include "content/downloads.h"
#include "content/drive_scene.h"
#include "content/make_character_area.h"
#include "content/game_modes.h"
#include "content/parental.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/showrooms.h"
#include "content/ui_building.h"

#include "engine/assets/addressables.h"
#include "engine/input/input.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/menu_area.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/layers/main_menu_ui.h"
#include "ui/layers/map_menu_ui.h"
#include "ui/root/root_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::MainMenuUI;
using Veltra::UI::MapMenuUI;

namespace {


// Anchors on the parent's corners and a zero size delta make the screen follow its parent's size.
void FullScreen(GameObject& root) {
    RectTransform* rect = RectTransform::Ensure(&root);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

// A way out of a menu to `scene`; a menu keeps nothing, so it leaves without saving.
LoadArea* Leave(GameObject& root, const AssetReference& scene) {
    auto* leave = root.AddComponent<LoadArea>();
    leave->areaScene = scene;
    leave->saveBeforeLoading = false;
    return leave;
}

// Leaves through `leave` when `key` goes down.
class KeyToArea : public Component {
public:
    // Stays None until LeaveOnKey sets it together with the exit.
    KeyCode key = KeyCode::None;
    Weak<LoadArea> leave;

protected:
    void OnUpdate() override {
        // The handle is tested before it is used, and a load already under way blocks the key, so
        // a second press does not start the same exit again.
        if (leave && !leave->CurrentlyLoading() && Input::GetKeyDown(key)) leave->Load();
    }
};

// The button and the exit may be destroyed in either order, so the callback keeps a weak handle
// and does nothing without its exit.
void OnClick(Button* button, LoadArea* leave) {
    button->onClick.Add([leave = Weak<LoadArea>(leave)] {
        if (leave) leave->Load();
    });
}

// The credits over the menu, closed by their X.
GameObject* Credits(Transform* parent) {
    // The labels are placed by fractions of the panel: the title takes 60 to 90 percent of the 360
    // units, from 216 to 324, and the makers' line stays below it.
    GameObject* panel = UIRect("Credits", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360});
    panel->AddComponent<Image>()->SetColor(kPaper);
    UILabel(UIRect("Title", panel->GetTransform(), {0, 0.6f}, {1, 0.9f}), "Farmyard", 56, kInk);
    UILabel(UIRect("Makers", panel->GetTransform(), {0, 0.15f}, {1, 0.55f}), "Made by the Farmyard team", 32, kInk);
    Button* close = UIButton("Close", panel->GetTransform(), "X", {64, 64}, {320 - 40, 180 - 40}, kSoft);
    close->onClick.Add([panel = Weak<GameObject>(panel)] {
        if (panel) panel->SetActive(false);
    });
    // Starts hidden and is only switched on and off afterwards, so opening the credits again
    // builds nothing new.
    panel->SetActive(false);
    return panel;
}

// Play in the middle, the movies and the credits below it, the parents' button at the top
// right behind the parental gate.
ObjectTemplate* MainMenuScreen() {
    // Clicks on Movies, Credits and Parents go to the MainMenuUI, while Play loads its scene
    // directly. The builder also listens to two of the menu's events, one to show the credits and
    // one to leave for the parents' area.
    return ObjectTemplate::Create("MainMenuScreen", [](GameObject& root) {
        FullScreen(root);
        auto* menu = root.AddComponent<MainMenuUI>();
        menu->playDisabledKey = kPlayDisabledKey;
        menu->dragConfig = DragConfig();
        UILabel(UIRect("Title", root.GetTransform(), {0, 0.72f}, {1, 0.95f}), "Farmyard", 96, kInk);

        Button* play = UIButton("Play", root.GetTransform(), "Play", {320, 140}, {0, 40}, kGo);
        OnClick(play, Leave(root, kMapMenuScene));
        menu->playButton = play;
        // Play is the object selected at first.
        menu->_defaultSelectedObject = play->GetGameObject();

        Button* movies = UIButton("Movies", root.GetTransform(), "Movies", {220, 96}, {-140, -180}, kPaper);
        // Checked once, while the screen is built: the button stays disabled if the movies scene
        // is not registered by then.
        movies->SetInteractable(Scenes::Exists(kMoviesSceneName));
        movies->onClick.Add([menu = Weak<MainMenuUI>(menu)] {
            if (menu) menu->OnMyMoviesPushed(kMoviesSceneName);
        });

        Button* credits = UIButton("CreditsButton", root.GetTransform(), "Credits", {220, 96}, {140, -180}, kPaper);
        GameObject* creditsPanel = Credits(root.GetTransform());
        // The panel opens on the menu's event and not on the button's click, so the menu component
        // stays between the two.
        menu->onCreditsClicked.Add([panel = Weak<GameObject>(creditsPanel)] {
            if (panel) panel->SetActive(true);
        });
        credits->onClick.Add([menu = Weak<MainMenuUI>(menu)] {
            if (menu) menu->OnCreditsClicked();
        });

        Button* parents = CornerButton("Parents", root.GetTransform(), "Parents", {1, 1}, {-110, -60}, kPaper);
        parents->onClick.Add([menu = Weak<MainMenuUI>(menu)] {
            if (menu) menu->OnDownloadsClicked();
        });
        AddCostumeKey(root);
        // Hung on the gate's event and on no button, so the Parents button alone does not load
        // this area.
        LoadArea* toParentArea = Leave(root, kParentAreaScene);
        menu->onParentalGatePassed.Add([leave = Weak<LoadArea>(toParentArea)] {
            if (leave) leave->Load();
        });
        AddDriveSceneKey(root);
        AddMakeCharacterKey(root);
        // Like the other key helpers here, it gets the menu's root, so that its keys belong to
        // this screen.
        AddShowroomKeys(root);
    });
}

// The map: the farm, drawn on it, taken only on its drawn pixels; home to the main menu at the
// top left, the parents' button at the top right.
ObjectTemplate* MapMenuScreen() {
    return ObjectTemplate::Create("MapMenuScreen", [](GameObject& root) {
        FullScreen(root);
        // The same colour as the camera background registered for the map, so screen and backdrop
        // match.
        root.AddComponent<Image>()->SetColor(Color(0.62f, 0.8f, 0.5f, 1));
        auto* map = root.AddComponent<MapMenuUI>();
        // The map component gets the scene reference itself, where the main menu uses a LoadArea
        // for the same destination.
        map->parentAreaScene = kParentAreaScene;
        map->dragConfig = DragConfig();
        map->playDisabledKey = kPlayDisabledKey;

        GameObject* farmButton = UIRect("FarmButton", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 300}, {-200, 0});
        auto* picture = farmButton->AddComponent<Image>();
        picture->SetSprite(SvgPictures::Load("menu/map_farm"));
        auto* farm = farmButton->AddComponent<Button>();
        // The picture is both what is drawn and what the button reacts through, so its shape
        // decides where the farm can be tapped.
        farm->SetTargetGraphic(picture);
        OnClick(farm, Leave(root, kFarmScene));
        AddCharacterSelectKey(root);
        // The picture goes into the cutoff list and the button into the play area list; another
        // area on the map would need an entry in both.
        map->ButtonsToMakeTransparentCutoff.emplace_back(picture);
        map->playAreaButtons.emplace_back(farm);
        map->_defaultSelectedObject = farmButton;

        OnClick(CornerButton("Home", root.GetTransform(), "Home", {0, 1}, {90, -60}, kPaper), Leave(root, kMainMenuScene));
        Button* parents = CornerButton("Parents", root.GetTransform(), "Parents", {1, 1}, {-110, -60}, kPaper);
        parents->onClick.Add([map = Weak<MapMenuUI>(map)] {
            if (map) map->OnDownloadsClicked();
        });
    });
}

// The parents' place: the limits and the reset, and the way back to the main menu.
ObjectTemplate* ParentAreaScreen() {
    // Two builders from other content fill the root, and this function adds only the title and the
    // exit.
    return ObjectTemplate::Create("ParentAreaScreen", [](GameObject& root) {
        FullScreen(root);
        BuildParentMenu(root);
        BuildDownloads(root);
        UILabel(UIRect("Title", root.GetTransform(), {0, 0.72f}, {1, 0.95f}), "For parents", 72, kInk);
        OnClick(CornerButton("Back", root.GetTransform(), "Back", {0, 1}, {90, -60}, kPaper), Leave(root, kMainMenuScene));
    });
}

// A menu scene: its area with the menu screen, the camera, and the root UI the screen goes on.
void RegisterMenuScene(const char* name, int buildIndex, const AssetReference& scene, ObjectTemplate* screen,
                       Color background) {
    Addressables::RegisterScene(scene.runtimeKey, name);
    // The callback outlives this call, so it captures copies of the name pointer, the reference
    // and the colour. The name pointer must stay valid as well, which the string literals passed
    // below do.
    Scenes::Register({name, buildIndex, [name, scene, screen, background](Scene) {
                          GameObject* root = GameObject::Create(name);
                          auto* menu = root->AddComponent<MenuArea>();
                          menu->_rootScene = scene;
                          menu->_collection = Assets::Find<AreaCollection>(kAreas);
                          menu->_menuTemplate = screen;
                          AreaSettings();
                          MainCamera(background);
                          SceneRootUI();
                      }});
}

} // namespace

LoadArea* LeaveOnKey(GameObject& root, const AssetReference& scene, KeyCode key, bool save) {
    LoadArea* leave = Leave(root, scene);
    // Overrides the false that Leave has just set, so the caller decides whether this exit saves.
    leave->saveBeforeLoading = save;
    auto* onKey = root.AddComponent<KeyToArea>();
    onKey->key = key;
    // The listener keeps a weak handle to the exit on the same root, and the caller gets the
    // pointer for further settings.
    onKey->leave = leave;
    return leave;
}

// The screen templates are made here, once, as arguments; the scenes are built from them later.
void RegisterMenuArea() {
    RegisterMenuScene("MainMenu", 5, kMainMenuScene, MainMenuScreen(), Color(0.56f, 0.83f, 1.0f, 1));
    RegisterMenuScene("MapMenu", 6, kMapMenuScene, MapMenuScreen(), Color(0.62f, 0.8f, 0.5f, 1));
    RegisterMenuScene("ParentArea", 7, kParentAreaScene, ParentAreaScreen(), Color(0.85f, 0.8f, 0.95f, 1));
}

} // namespace Farmyard::Content
