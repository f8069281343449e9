#include "content/farm_ui.h"

#include "content/exit_game_popup.h"
#include "content/ui_building.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/load_area.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"
#include "ui/selection/location_hud_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;

void BuildFarmUI(Veltra::LoadArea* toMenu) {
    GameObject* ui = GameObject::Create("RootUI");
    auto* canvas = ui->AddComponent<Canvas>();
    auto* scaler = ui->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    ui->AddComponent<GraphicRaycaster>();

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

    auto* layers = ui->AddComponent<LayeredUIController>();
    layers->_rootCanvas = canvas;
    layers->_defaultLayers.emplace_back(hudLayer);
    layers->_defaultActiveLayer = hudLayer;
    ui->AddComponent<RootUI>()->_layeredController = layers;
}

} // namespace Farmyard::Content
