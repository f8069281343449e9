#include "content/farm_ui.h"

#include "content/achievements.h"
#include "content/exit_game_popup.h"
#include "content/inventory_button.h"
#include "content/minigames.h"
#include "content/picnic_basket.h"
#include "content/recording_ui.h"
#include "content/sounds.h"
#include "content/ui_building.h"

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/load_area.h"
#include "flow/sound/sound_set.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"
#include "tools/debug/fps_counter.h"
#include "ui/selection/edge_panning_controller.h"
#include "ui/selection/location_hud_ui.h"
#include "ui/selection/object_selection.h"

#include <cmath>
#include <functional>
#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;

namespace {

// The developers' frame-rate counter; off in the shipped game.
constexpr bool kShowFrameRate = false;

const Color kTrayButton(0.98f, 0.92f, 0.75f, 1);
constexpr float kTau = 6.2831853f;
const char* const kShowCharactersSound = "HUDShowCharactersSound";
const char* const kShowVehiclesSound = "HUDShowVehiclesSound";
const char* const kHideTraySound = "HUDHideTraySound";

// A short whistle gliding from `from` to `to` Hz.
AudioClip* Glide(const std::string& name, float from, float to) {
    constexpr float kSeconds = 0.18f;
    return SynthesizedClip(name, kSeconds, [from, to](float t) {
        const float pitch = from + (to - from) * t / kSeconds;
        return 0.3f * (1 - t / kSeconds) * std::sin(kTau * pitch * t);
    });
}

// A tray button in a bottom corner (`anchor` x 0 or 1), clear below the trays.
Button* TrayButton(Transform* hud, const char* name, const char* text, float anchor, float x,
                   const std::function<void()>& press) {
    Button* button = UIButton(name, hud, text, {130, 90}, {0, 0}, kTrayButton);
    RectTransform* rect = RectTransform::Ensure(button->GetGameObject());
    rect->SetAnchorMin({anchor, 0});
    rect->SetAnchorMax({anchor, 0});
    rect->SetAnchoredPosition({x, 52});
    button->onClick.Add(press);
    return button;
}

// The three buttons that open and close the trays. The stored-actor button shows "Shelf" on a
// face that hides while its tray is open, uncovering the "Close" under it.
void BuildTrayButtons(Transform* hud, LocationHUDUI* hudLayer) {
    Weak<LocationHUDUI> layer = hudLayer;
    Button* characters = TrayButton(hud, "CharactersButton", "People", 0, 80, [layer] {
        if (layer) layer->OnShowCharacterSelection();
    });
    Button* vehicles = TrayButton(hud, "VehiclesButton", "Cars", 0, 225, [layer] {
        if (layer) layer->OnShowVehicleSelection();
    });
    Button* stored = TrayButton(hud, "StoredButton", "Close", 1, -190, [layer] {
        if (layer) layer->OnShowInventorySelection();
    });
    GameObject* face = UIRect("ShelfFace", stored->GetTransform(), {0, 0}, {1, 1});
    auto* cover = face->AddComponent<Image>();
    cover->SetColor(kTrayButton);
    // Seen, never pressed: the press reaches the button under it.
    cover->SetRaycastTarget(false);
    UILabel(face, "Shelf", 36, Color(0.25f, 0.18f, 0.1f, 1));
    hudLayer->_characterSelectionButtonObject = characters->GetGameObject();
    hudLayer->_vehicleSelectionButtonObject = vehicles->GetGameObject();
    hudLayer->HiddenWhileInventoryOpen = face;
    // Without a vehicle tray on the farm its button stays hidden.
    hudLayer->SetButtonVisibility(vehicles->GetGameObject(), hudLayer->VehicleSelection(), true);
    hudLayer->showCharactersSoundSet = Assets::Find<Veltra::SoundSet>(kShowCharactersSound);
    hudLayer->showVehiclesSoundSet = Assets::Find<Veltra::SoundSet>(kShowVehiclesSound);
    hudLayer->hideTraySoundSet = Assets::Find<Veltra::SoundSet>(kHideTraySound);
}

// At the top right: the current and lowest rate, and below them the camera's place at the
// lowest, on a panel that starts hidden.
GameObject* BuildFrameRateCounter(Transform* parent) {
    const Color ink(0.15f, 0.1f, 0.05f, 1);
    GameObject* counter = UIRect("FPS_Counter", parent, {1, 1}, {1, 1}, {300, 90}, {-170, -55});
    auto* fps = counter->AddComponent<Veltra::FPS_Counter>();
    fps->m_TextAvg = UILabel(UIRect("Average", counter->GetTransform(), {0, 0.5f}, {1, 1}), "", 28, ink);
    fps->m_TextLow = UILabel(UIRect("Lowest", counter->GetTransform(), {0, 0}, {1, 0.5f}), "", 28, ink);
    GameObject* panel = UIRect("CameraInfo", counter->GetTransform(), {0, 0}, {1, 0}, {0, 45}, {0, -25});
    fps->extraInfo = UILabel(panel, "", 22, ink);
    fps->extraInfoPanel = panel;
    panel->SetActive(false);
    return counter;
}

} // namespace

void RegisterFarmUIAssets() {
    SoundSetOf(kShowCharactersSound, {Glide("hud_show_characters", 520, 780)}, false);
    SoundSetOf(kShowVehiclesSound, {Glide("hud_show_vehicles", 440, 660)}, false);
    SoundSetOf(kHideTraySound, {Glide("hud_hide_tray", 700, 420)}, false);
}

void BuildFarmUI(Veltra::LoadArea* toMenu) {
    GameObject* ui = GameObject::Create("RootUI");
    Canvas* canvas = ScreenCanvas(*ui);

    GameObject* hud = UIRect("LocationHUD", ui->GetTransform(), {0, 0}, {1, 1});
    auto* hudLayer = hud->AddComponent<LocationHUDUI>();
    Button* home = UIButton("Home", hud->GetTransform(), "Home", {140, 80}, {0, 0}, Color(0.98f, 0.92f, 0.75f, 1));
    // At the top left corner, clear of the things to carry.
    RectTransform* homeRect = RectTransform::Ensure(home->GetGameObject());
    homeRect->SetAnchorMin({0, 1});
    homeRect->SetAnchorMax({0, 1});
    homeRect->SetAnchoredPosition({90, -60});
    auto* ask = home->GetGameObject()->AddComponent<ExitGameButton>();
    ask->leave = toMenu;
    home->onClick.Add([ask = Weak<ExitGameButton>(ask)] {
        if (ask) ask->Show();
    });
    BuildRecordingUI(hud->GetTransform(), toMenu);

    // A panel at the bottom middle that nothing let go may rest on: a thing released over it
    // is lifted above it first.
    GameObject* noDrop = UIRect("NoDrop", hud->GetTransform(), {0.5f, 0}, {0.5f, 0}, {400, 110}, {0, 55});
    auto* shade = noDrop->AddComponent<Image>();
    shade->SetColor(Color(1, 1, 1, 0.25f));
    // Seen, never pressed: touches go through it to the world.
    shade->SetRaycastTarget(false);
    hudLayer->_blockPlacementRects.emplace_back(RectTransform::Ensure(noDrop));

    // A thing held against the left or the right edge pans the view (or scrolls a tray under
    // it); the strips stop short of the corners' buttons.
    auto* panning = hud->AddComponent<EdgePanningController>();
    panning->leftRect = RectTransform::Ensure(UIRect("PanLeft", hud->GetTransform(), {0, 0}, {0, 1}, {60, -240}, {30, 0}));
    panning->rightRect = RectTransform::Ensure(UIRect("PanRight", hud->GetTransform(), {1, 0}, {1, 1}, {60, -240}, {-30, 0}));

    BuildMiniGameControls(hud->GetTransform());
    BuildPicnicBasket(hud->GetTransform(), canvas);
    BuildInventoryButton(hud->GetTransform(), hudLayer);
    BuildTrayButtons(hud->GetTransform(), hudLayer);
    BuildAchievementStars(hud->GetTransform(), hudLayer);

    auto* layers = ui->AddComponent<LayeredUIController>();
    layers->_rootCanvas = canvas;
    layers->_defaultLayers.emplace_back(hudLayer);
    layers->_defaultActiveLayer = hudLayer;
    auto* root = ui->AddComponent<RootUI>();
    root->_layeredController = layers;
    root->fpsCounter = BuildFrameRateCounter(ui->GetTransform());
    root->isActiveFPS = kShowFrameRate;
    root->OnValidate();
}

} // namespace Farmyard::Content
