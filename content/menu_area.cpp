#include "content/menu_area.h"

#include "content/actor_building.h"
#include "content/game_modes.h"
#include "content/leave_on_key.h"
#include "content/movies_area.h"
#include "content/props.h"
#include "content/scenes.h"

#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/menu_area.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

void Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void Label(GameObject& parent, const char* text, int size, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* object = GameObject::Create(text, parent.GetTransform());
    Place(object, anchorMin, anchorMax);
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color(0.25f, 0.18f, 0.1f, 1));
}

// The main menu's screen until the real menus exist: the game's name and the way to the farm.
ObjectTemplate* MainMenuScreen() {
    return ObjectTemplate::Create("MainMenuScreen", [](GameObject& root) {
        Place(&root, {0, 0}, {1, 1});
        root.AddComponent<Veltra::UI::LayeredUI>();
        Label(root, "Farmyard", 96, {0, 0.5f}, {1, 0.9f});
        Label(root, "Press Space to go to the farm", 36, {0, 0.2f}, {1, 0.4f});
        Label(root, "Press M for the movies", 36, {0, 0.05f}, {1, 0.2f});
    });
}

} // namespace

void RegisterMenuArea() {
    Addressables::RegisterScene(kMainMenuScene.runtimeKey, "MainMenu");
    ObjectTemplate* screen = MainMenuScreen();
    Scenes::Register({"MainMenu", 5, [screen](Scene) {
                          GameObject* root = GameObject::Create("MainMenu");
                          auto* menu = root->AddComponent<MenuArea>();
                          menu->_rootScene = kMainMenuScene;
                          menu->_collection = Assets::Find<AreaCollection>(kAreas);
                          menu->_menuTemplate = screen;
                          AreaSettings();
                          MainCamera(Color(0.98f, 0.92f, 0.75f, 1));

                          GameObject* ui = GameObject::Create("RootUI");
                          auto* canvas = ui->AddComponent<Canvas>();
                          auto* scaler = ui->AddComponent<CanvasScaler>();
                          scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
                          scaler->SetReferenceResolution({1280, 720});
                          auto* layers = ui->AddComponent<Veltra::UI::LayeredUIController>();
                          layers->_rootCanvas = canvas;
                          ui->AddComponent<Veltra::UI::RootUI>()->_layeredController = layers;

                          // A menu keeps nothing: it leaves without saving.
                          auto* toFarm = root->AddComponent<LoadArea>();
                          toFarm->areaScene = kFarmScene;
                          toFarm->saveBeforeLoading = false;
                          root->AddComponent<LeaveOnKey>()->leave = toFarm;
                          auto* toMovies = root->AddComponent<LoadArea>();
                          toMovies->areaScene = kMoviesScene;
                          toMovies->saveBeforeLoading = false;
                          auto* moviesKey = root->AddComponent<LeaveOnKey>();
                          moviesKey->leave = toMovies;
                          moviesKey->key = kMoviesKey;
                      }});
}

} // namespace Farmyard::Content
