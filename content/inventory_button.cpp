/*
 * Builds the bag button in the screen's corner with the effects around it, then hands the parts to
 * the HUD. The arrow, the stars, the pulse and the dragged picture start hidden or still, so the
 * button is at rest until something sets them off.
 */
#include "content/inventory_button.h"

#include "content/player_controller.h"
#include "content/ui_building.h"

#include "engine/core/game_object.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/effects/pulse_scale.h"
#include "ui/effects/sparkle_ui.h"
#include "ui/popups/show_popup.h"
#include "ui/selection/button_color_states.h"
#include "ui/selection/location_hud_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;

namespace {

const Color kBag(0.93f, 0.78f, 0.52f, 1);
const Color kStar(1, 0.9f, 0.3f, 1);

// Derives a whole state from one colour: normal, highlighted and selected are alike, and pressed
// is a fifth darker. The green (0.7, 1, 0.6) becomes (0.56, 0.8, 0.48) under a finger.
ButtonColorStates::ColorState Tint(const char* id, Color normal) {
    ButtonColorStates::ColorState state;
    state.stateID = std::string(id);
    state.normalColor = state.highlightedColor = state.selectedColor = normal;
    state.pressedColor = Color(normal.r * 0.8f, normal.g * 0.8f, normal.b * 0.8f, 1);
    state.disabledColor = Color(0.8f, 0.8f, 0.8f, 0.5f);
    return state;
}

// A picture only seen, never pressed: touches go through it.
Image* Seen(GameObject* object) {
    auto* image = object->AddComponent<Image>();
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

void BuildInventoryButton(Transform* parent, LocationHUDUI* hud) {
    // The parent is the drop area and what grows while a thing is over it; in the corner below
    // the stored-actor tray, so that a touch on the tray is never one on the button.
    GameObject* holder = UIRect("InventoryButtonParent", parent, {1, 0}, {1, 0}, {100, 100}, {-60, 52});
    RectTransform* area = RectTransform::Ensure(holder);
    Button* button = UIButton("InventoryButton", holder->GetTransform(), "Bag", {100, 100}, {0, 0}, kBag);
    auto* colors = button->GetGameObject()->AddComponent<ButtonColorStates>();
    colors->colorStates = {Tint(kInventoryButtonNormalState, Color(1, 1, 1, 1)),
                           Tint(kInventoryButtonDraggingState, Color(0.7f, 1, 0.6f, 1))};
    // Comes after the states are filled in, because it picks one of them by its id.
    colors->ApplyState(button, kInventoryButtonNormalState);
    // A tap opens the inventory popup; a thing dropped on the button is no tap.
    auto* open = button->GetGameObject()->AddComponent<ShowPopup>();
    open->popupType = PopupTemplateUI::TemplateType::Inventory;
    // Held weakly, so a click after the component is gone does nothing.
    button->onClick.Add([open = Weak<ShowPopup>(open)] {
        if (open) open->Show();
    });
    // The pulse sits on the button while the growth for a drop is the holder's, so the two do not
    // overwrite each other's scale.
    auto* pulse = button->GetGameObject()->AddComponent<PulseScale>();
    pulse->targetScale = {1.15f, 1.15f, 1.15f};
    pulse->duration = 0.35f;
    pulse->pauseDuration = 0.1f;
    pulse->PulseOnStart = false;

    GameObject* arrow = UIRect("InventoryArrow", holder->GetTransform(), {0.5f, 1}, {0.5f, 1}, {60, 70}, {0, 50});
    Seen(arrow)->SetSprite(SvgPictures::Load("ui/inventory_arrow"));
    arrow->SetActive(false);

    // Stretched over the holder, so the stars' offsets count from the middle of the button.
    GameObject* sparkleObject = UIRect("InventorySparkle", holder->GetTransform(), {0, 0}, {1, 1});
    auto* sparkle = sparkleObject->AddComponent<SparkleUI>();
    for (Vector2 at : {Vector2{-40, 35}, Vector2{40, 28}, Vector2{0, -42}}) {
        GameObject* star = UIRect("Star", sparkleObject->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 24}, at);
        Image* twinkle = Seen(star);
        twinkle->SetSprite(SvgPictures::Load("ui/star"));
        twinkle->SetColor(kStar);
        // Scale zero keeps a star unseen until it is scaled up.
        star->GetTransform()->SetLocalScale({0, 0, 0});
    }

    // A child of the parent and not of the holder, so the dragged thing's picture does not grow
    // along with the button. Its position counts from the parent's lower left corner.
    GameObject* picture = UIRect("DragItemImage", parent, {0, 0}, {0, 0}, {100, 100});
    Image* dragImage = Seen(picture);
    picture->SetActive(false);

    // The holder goes in twice, its rectangle as the drop area and its transform as the part that
    // grows.
    hud->_inventoryButtonRect = area;
    hud->_inventoryButtonParent = holder->GetTransform();
    hud->_inventoryButton = button;
    hud->_inventoryButtonColorStates = colors;
    hud->InventoryPulseScale = pulse;
    hud->InventoryArrow = arrow;
    hud->sparkle = sparkle;
    hud->_dragItemImage = dragImage;
}

} // namespace Farmyard::Content
