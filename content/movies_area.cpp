/*
 * Registers the movies scene and builds its screens in code: a grid of movies, a gallery of saved
 * videos that covers it, and a video screen inside the gallery. The templates are made once at
 * registration, and one cell template serves both the grid and the gallery. When the scene is
 * built, a small component puts the menu screen on the layer stack at its start. Buttons hold weak
 * references and pass presses to the manager components, while panels open and close by being
 * activated and deactivated.
 */
#include "content/movies_area.h"

#include "content/actor_building.h"
#include "content/game_modes.h"
#include "content/props.h"
#include "content/recording_ui.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "engine/assets/addressables.h"
#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "flow/areas/load_area.h"
#include "flow/areas/menu_area.h"
#include "media/video/video_gallery_manager.h"
#include "media/video/video_player_manager.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/movies_menu_item.h"
#include "ui/menus/movies_menu_ui.h"
#include "ui/root/root_ui.h"

#include <functional>

namespace Farmyard::Content {

using namespace Engine;
using Veltra::MoviesMenuItem;
using Veltra::MoviesMenuUI;
using Veltra::VideoGalleryManager;

namespace {

// Red deletes, closes or refuses, green moves on or agrees, and blue shares or goes back.
const Color kRed(0.9f, 0.25f, 0.2f, 1);
const Color kGreen(0.55f, 0.85f, 0.45f, 1);
const Color kBlue(0.5f, 0.7f, 0.95f, 1);

// Three columns of cells; nine (the most the library keeps) fit on the screen.
constexpr Vector2 kCellSize{300, 170};
constexpr Vector2 kCellSpacing{24, 24};
// Three cells and two gaps each way: 948 by 558. The numbers repeat kCellSize and kCellSpacing by
// hand, so change them together.
constexpr Vector2 kGridSize{3 * 300 + 2 * 24, 3 * 170 + 2 * 24};

// Fixes an object to one point of its parent, replacing the placing it was made with. `position`
// is then the offset of its pivot from that point, and its size stays as it was.
void Pin(GameObject* object, Vector2 anchor, Vector2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
}

void OnClick(Button* button, std::function<void()> action) { button->onClick.Add(std::move(action)); }

void Title(Transform* parent, const char* text) {
    // The strip spans the full width and is 90 high around a centre 55 below the top, so it ends
    // at 100, just above the grids, which begin at 110.
    UILabel(UIRect("Title", parent, {0, 1}, {1, 1}, {0, 90}, {0, -55}), text, 56, kInk);
}

void Grid(GameObject* object) {
    auto* grid = object->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(kCellSize);
    grid->SetSpacing(kCellSpacing);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
}

// A cell: the picture (a tap plays), delete at its top right, share at its bottom right; or a
// pale empty frame.
ObjectTemplate* MovieCellTemplate() {
    return ObjectTemplate::Create("MoviesMenuItem", [](GameObject& root) {
        RectTransform::Ensure(&root);
        auto* cell = root.AddComponent<MoviesMenuItem>();
        // The cell's three buttons capture this and not the cell itself, so a press that comes
        // after the cell is destroyed is ignored.
        Weak<MoviesMenuItem> weak = cell;

        GameObject* blank = UIRect("Blank", root.GetTransform(), {0, 0}, {1, 1});
        auto* shade = blank->AddComponent<Image>();
        shade->SetColor(Color(1, 1, 1, 0.45f));
        shade->SetRaycastTarget(false);

        GameObject* normal = UIRect("Video", root.GetTransform(), {0, 0}, {1, 1});
        normal->AddComponent<Image>()->SetColor(kInk);
        GameObject* picture = UIRect("Picture", normal->GetTransform(), {0, 0}, {1, 1}, {-12, -12});
        auto* image = picture->AddComponent<RawImage>();
        auto* fitter = picture->AddComponent<AspectRatioFitter>();
        // The whole picture is kept inside the cell at 16:9, whatever the cell's own proportions:
        // those of 300 x 170 and 280 x 160 are both slightly narrower.
        fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
        fitter->SetAspectRatio(16.0f / 9.0f);
        auto* play = picture->AddComponent<Button>();
        play->SetTargetGraphic(image);
        OnClick(play, [weak] {
            if (weak) weak->OnPlay();
        });
        // Delete and share are made after the picture and so lie over it; a press on them does not
        // reach the play button that covers the cell.
        Button* remove = UIButton("Delete", normal->GetTransform(), "X", {56, 56}, {0, 0}, kRed);
        // Half of the button's 56 plus a margin of 4 gives the offset of 32. Share follows the
        // same rule with 55 + 4 and 25 + 4.
        Pin(remove->GetGameObject(), {1, 1}, {-32, -32});
        OnClick(remove, [weak] {
            if (weak) weak->OnDelete();
        });
        Button* share = UIButton("Share", normal->GetTransform(), "Share", {110, 50}, {0, 0}, kBlue);
        Pin(share->GetGameObject(), {1, 0}, {-59, 29});
        OnClick(share, [weak] {
            if (weak) weak->OnShare();
        });

        cell->blankItemObject = blank;
        cell->normalItemObject = normal;
        cell->movieImage = image;
        // A new cell shows the empty frame: Blank stays active, and the video side waits to be
        // switched on.
        normal->SetActive(false);
    });
}

ObjectTemplate* PageTemplate() {
    // A page fills the panel it is put in and brings its own grid, so cells are laid out just by
    // becoming its children.
    return ObjectTemplate::Create("GalleryPage", [](GameObject& root) {
        RectTransform* rect = RectTransform::Ensure(&root);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        Grid(&root);
    });
}

ObjectTemplate* PipTemplate() {
    return ObjectTemplate::Create("GalleryPip", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta({24, 24});
        root.AddComponent<Image>()->SetColor(kInk);
    });
}

// The simple video screen of the gallery: it opens paused; a tap plays or pauses.
Veltra::VideoPlayerManager* BuildVideoScreen(Transform* parent) {
    GameObject* screen = UIRect("VideoScreen", parent, {0, 0}, {1, 1});
    screen->AddComponent<Image>()->SetColor(Color(0, 0, 0, 1));
    auto* player = screen->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    // The player draws into this texture and the RawImage below shows it, so both must be given
    // the same one.
    auto* texture = Assets::Create<RenderTexture>("GalleryVideo", 1280, 720, 0);
    player->SetTargetTexture(texture);
    auto* manager = screen->AddComponent<Veltra::VideoPlayerManager>();
    GameObject* video = UIRect("Video", screen->GetTransform(), {0, 0}, {1, 1});
    video->AddComponent<RawImage>()->SetTexture(texture);
    auto* toggle = video->AddComponent<Button>();
    toggle->SetTargetGraphic(video->GetComponent<RawImage>());
    GameObject* play = UIRect("Play", screen->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160});
    auto* symbol = play->AddComponent<Image>();
    symbol->SetColor(Color(1, 1, 1, 0.8f));
    // The symbol lies over the middle of the picture, which is the button; as a raycast target it
    // could catch the tap meant to start the video.
    symbol->SetRaycastTarget(false);
    manager->play = play;
    Weak<Veltra::VideoPlayerManager> weak = manager;
    OnClick(toggle, [weak, play = Weak<GameObject>(play)] {
        if (!weak) return;
        // The player is asked after the switch, so the symbol goes only if the video now plays. On
        // a pause this handler leaves it alone; the manager has its own reference to it.
        weak->PlayPause();
        if (play && weak->videoPlayer && weak->videoPlayer->IsPlaying()) play->SetActive(false);
    });
    // Made after the picture, so it lies on top and its presses do not play or pause the video.
    Button* close = UIButton("Close", screen->GetTransform(), "X", {110, 110}, {0, 0}, kRed);
    Pin(close->GetGameObject(), {0, 1}, {80, -80});
    OnClick(close, [weak] {
        if (weak) weak->CloseWindow();
    });
    screen->SetActive(false);
    return manager;
}

// The gallery page: the videos the save names, six to a page with a pip each, the arrows, the
// delete question and the video screen. It lists when first shown.
GameObject* BuildGallery(Transform* parent, ObjectTemplate* cell) {
    GameObject* gallery = UIRect("Gallery", parent, {0, 0}, {1, 1});
    gallery->AddComponent<Image>()->SetColor(kPaper);
    Title(gallery->GetTransform(), "Gallery");
    auto* manager = gallery->AddComponent<VideoGalleryManager>();
    Weak<VideoGalleryManager> weak = manager;
    manager->MovieMenuItemTemplate = cell;
    manager->pagePanelTemplate = PageTemplate();
    manager->pagePipTemplate = PipTemplate();
    manager->normalGridSize = {280, 160};
    manager->wideGridSize = kCellSize;
    // The pages take the same place and size as the grid of the menu underneath.
    manager->mainPanel = UIRect("Pages", gallery->GetTransform(), {0.5f, 1}, {0.5f, 1}, kGridSize, {0, -110 - kGridSize.y / 2});
    GameObject* pips = UIRect("Pips", gallery->GetTransform(), {0.5f, 0}, {0.5f, 0}, {400, 30}, {0, 30});
    auto* row = pips->AddComponent<HorizontalLayoutGroup>();
    // With pips 24 wide and gaps of 12, eleven take 11 x 24 + 10 x 12 = 384 and still fit in the
    // row's 400.
    row->SetSpacing(12);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    // With control off, the row only places the pips, and they keep the size from PipTemplate.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    manager->pageNavBarPerent = pips;
    manager->activePageColor = kInk;
    manager->inActivePageColor = Color(kInk.r, kInk.g, kInk.b, 0.3f);

    // The arrows pass on every press without asking whether there is a page to go to; that is left
    // to the manager.
    Button* previous = UIButton("Previous", gallery->GetTransform(), "<", {80, 120}, {0, 0}, kGreen);
    Pin(previous->GetGameObject(), {0, 0.5f}, {60, -20});
    OnClick(previous, [weak] {
        if (weak) weak->PreviousPage();
    });
    Button* next = UIButton("Next", gallery->GetTransform(), ">", {80, 120}, {0, 0}, kGreen);
    Pin(next->GetGameObject(), {1, 0.5f}, {-60, -20});
    OnClick(next, [weak] {
        if (weak) weak->NextPage();
    });
    Button* back = UIButton("Back", gallery->GetTransform(), "Back", {140, 80}, {0, 0}, kBlue);
    Pin(back->GetGameObject(), {0, 1}, {90, -60});
    // Going back only hides the gallery. The same object, with its manager, is shown again next
    // time.
    OnClick(back, [gallery = Weak<GameObject>(gallery)] {
        if (gallery) gallery->SetActive(false);
    });

    GameObject* question = UIRect("DeletePanel", gallery->GetTransform(), {0, 0}, {1, 1});
    // The shade covers the gallery and, unlike the passive images here, still takes presses, so
    // nothing behind the question can be pressed while it is open.
    question->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.35f));
    GameObject* panel = UIRect("Panel", question->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360});
    panel->AddComponent<Image>()->SetColor(kPaper);
    UILabel(UIRect("Message", panel->GetTransform(), {0, 0.45f}, {1, 0.95f}), "Delete this video?", 44, kInk);
    Weak<GameObject> weakQuestion = question;
    // The handler carries no video, so the manager must already know which one was meant when the
    // question is answered.
    OnClick(UIButton("Yes", panel->GetTransform(), "Yes", {200, 96}, {-130, -90}, kGreen), [weak, weakQuestion] {
        if (weak) weak->RemoveVideo();
        if (weakQuestion) weakQuestion->SetActive(false);
    });
    OnClick(UIButton("No", panel->GetTransform(), "No", {200, 96}, {130, -90}, kRed), [weakQuestion] {
        if (weakQuestion) weakQuestion->SetActive(false);
    });
    manager->deletePopupPanel = question;
    question->SetActive(false);

    // Built after the delete question, so the video screen covers everything else in the gallery.
    manager->videoPlayer = BuildVideoScreen(gallery->GetTransform());
    gallery->SetActive(false);
    return gallery;
}

ObjectTemplate* MoviesMenuScreen(ObjectTemplate* cell, ObjectTemplate* player) {
    // The two templates are captured as plain pointers and must live as long as this screen can
    // still be built.
    return ObjectTemplate::Create("MoviesMenuScreen", [cell, player](GameObject& root) {
        RectTransform* rect = RectTransform::Ensure(&root);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        root.AddComponent<Image>()->SetColor(kPaper);
        auto* menu = root.AddComponent<MoviesMenuUI>();
        menu->dragConfig = DragConfig();
        Title(root.GetTransform(), "Movies");
        // The rectangle hangs from the top edge: its centre is 110 + 279 = 389 down, so it reaches
        // from 110 to 668.
        GameObject* grid = UIRect("Grid", root.GetTransform(), {0.5f, 1}, {0.5f, 1}, kGridSize, {0, -110 - kGridSize.y / 2});
        Grid(grid);
        menu->itemGrid = grid->GetComponent<GridLayoutGroup>();
        menu->menuItemTemplate = cell;
        menu->videoPlayerTemplate = player;

        // Back to the menu through the area's own way out.
        Button* home = UIButton("Home", root.GetTransform(), "Home", {140, 80}, {0, 0}, kBlue);
        Pin(home->GetGameObject(), {0, 1}, {90, -60});
        // The way out is looked up at the press because it belongs to the scene's root object,
        // which this template does not know.
        OnClick(home, [] {
            if (auto* leave = FindObjectOfType<Veltra::LoadArea>()) leave->Load();
        });
        // Built before the button that opens it, as the handler needs the object. That puts the
        // button on top for the moment, which the last step reverses.
        GameObject* gallery = BuildGallery(root.GetTransform(), cell);
        Button* open = UIButton("OpenGallery", root.GetTransform(), "Gallery", {180, 80}, {0, 0}, kGreen);
        Pin(open->GetGameObject(), {1, 1}, {-110, -60});
        OnClick(open, [gallery = Weak<GameObject>(gallery)] {
            if (gallery) gallery->SetActive(true);
        });
        // The gallery covers the menu, its buttons included.
        gallery->GetTransform()->SetAsLastSibling();
    });
}

// The main menu loads the movies scene straight, without the hub, so no area sets it up: its
// screen goes on the layer stack once the scene's root UI is awake.
class ShowMenuScreenOnStart : public Component {
public:
    Weak<ObjectTemplate> screen;

protected:
    // Starting comes after AddComponent has returned, so `screen` has been set by then, and the
    // root UI, built later in the same scene function, is there too.
    void OnStart() override { Veltra::MenuArea::ShowMenuScreen(screen.Get()); }
};

} // namespace

void RegisterMoviesArea() {
    // The key leads to the scene's name, and the builder below is registered under that same name;
    // the two must match for a load by reference to arrive here.
    Addressables::RegisterScene(kMoviesScene.runtimeKey, kMoviesSceneName);
    // Made once, outside the scene's builder, so each load of the scene uses the same templates.
    ObjectTemplate* screen = MoviesMenuScreen(MovieCellTemplate(), VideoPlayerTemplate());
    Scenes::Register({kMoviesSceneName, -1, [screen](Scene) {
                          GameObject* root = GameObject::Create("Movies");
                          root->AddComponent<ShowMenuScreenOnStart>()->screen = screen;
                          AreaSettings();
                          MainCamera(kPaper);
                          SceneRootUI();

                          // A menu keeps nothing: it leaves without saving.
                          auto* toMenu = root->AddComponent<Veltra::LoadArea>();
                          toMenu->areaScene = kMainMenuScene;
                          toMenu->saveBeforeLoading = false;
                      }});
}

} // namespace Farmyard::Content
