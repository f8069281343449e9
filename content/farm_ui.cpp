#include "content/farm_ui.h"

#include "content/achievements.h"
#include "content/exit_game_popup.h"
#include "content/inventory_button.h"
#include "content/minigames.h"
#include "content/picnic_basket.h"
#include "content/recording_ui.h"
#include "content/ui_building.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/load_area.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"
#include "tools/debug/fps_counter.h"
#include "ui/selection/location_hud_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;

namespace {

// The developers' frame-rate counter; off in the shipped game.
constexpr bool kShowFrameRate = false;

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

    BuildMiniGameControls(hud->GetTransform());
    BuildPicnicBasket(hud->GetTransform(), canvas);
    BuildInventoryButton(hud->GetTransform(), hudLayer);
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
