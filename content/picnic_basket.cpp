#include "content/picnic_basket.h"

#include "content/ui_building.h"

#include "actors/drag/event_data.h"
#include "actors/drag/hoistel.h"
#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_modes/drop_in_game_mode_inventory.h"
#include "ui/drag_drop/ai_manager.h"
#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/drag_to_ui.h"
#include "ui/drag_drop/droppable_ui.h"
#include "ui/drag_drop/object_events.h"
#include "ui/drag_drop/object_settings.h"
#include "ui/drag_drop/panel_settings.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData;

namespace {

// Hands the drag bridges' placed-on-a-panel event to the inventory drop on the same object
// while it is enabled.
class PlacedOnUIToInventory : public Component {
public:
    Weak<ObjectGameEvent> placed;

protected:
    void OnEnable() override {
        Weak<Veltra::DropInGameModeInventory> drop = GetComponent<Veltra::DropInGameModeInventory>();
        // Raised with the panel as its value and the bridge as its source.
        if (ObjectGameEvent* event = placed.Get())
            _token = event->AddListener([drop](Object* const& panel, Object* source) {
                if (drop) drop->OnPlacedOnUI(source, panel);
            });
    }
    void OnDisable() override {
        if (ObjectGameEvent* event = placed.Get()) event->RemoveListener(_token);
    }

private:
    ObjectGameEvent::Token _token = 0;
};

std::string DragPictureName(const std::string& picture) { return "DragPicture:" + picture; }

// The picture of a thing carried over the screen, made again at each grab.
ObjectTemplate* DragPicture(const std::string& picture) {
    if (auto* known = Assets::Find<ObjectTemplate>(DragPictureName(picture))) return known;
    return ObjectTemplate::Create(DragPictureName(picture), [picture](GameObject& root) {
        RectTransform* rect = RectTransform::Ensure(&root);
        rect->SetSizeDelta({90, 90});
        rect->SetPivot({0.5f, 0.5f});
        auto* image = root.AddComponent<Image>();
        image->SetSprite(SvgPictures::Load(picture));
        auto* object = root.AddComponent<ObjectSettings>();
        // Let go outside every panel it is given back to the world at once.
        object->ReturnOnFail = false;
        root.AddComponent<ObjectEvents>();
        root.AddComponent<DroppableUI>();
    });
}

} // namespace

void RegisterPicnicBasket() { Assets::Create<ObjectGameEvent>(kPlacedOnUI); }

void GiveDragToUI(GameObject& thing, const char* picture) {
    auto* bridge = thing.AddComponent<DragToUI>();
    bridge->uiDragObjectTemplate = DragPicture(picture);
    bridge->onPlaced = Assets::Find<ObjectGameEvent>(kPlacedOnUI);
    // What goes into the basket is counted there and leaves the world.
    bridge->destroyOnPlace = true;
    if (auto* draggable = thing.GetComponent<Hoistel>())
        draggable->e_Grabbed().Add([bridge = Weak<DragToUI>(bridge)](const IGrabbedEventData& data) {
            if (bridge) bridge->OnDragBegin(data);
        });
}

void BuildPicnicBasket(Transform* hud, Canvas* canvas) {
    // In the top row beside the mini-game buttons, clear of the trays along the bottom.
    GameObject* basket = UIRect(kPicnicBasketPanel, hud, {1, 1}, {1, 1}, {150, 105}, {-355, -65});
    auto* picture = basket->AddComponent<Image>();
    picture->SetSprite(SvgPictures::Load("farm/picnic_basket"));
    // Seen, never pressed: a touch on it goes through to the world.
    picture->SetRaycastTarget(false);
    auto* panel = basket->AddComponent<PanelSettings>();
    panel->Id = kPicnicBasketPanel;
    // A thing in the basket is counted and gone; the next one may come.
    panel->ObjectReplacement = PanelSettings::ObjectReplace::Allowed;

    GameObject* kit = GameObject::Create("DragDropManager", hud);
    auto* manager = kit->AddComponent<DragDropManager>();
    manager->FirstCanvas = canvas;
    manager->SecondCanvas = canvas;
    manager->DefaultPanels.emplace_back(panel);
    kit->AddComponent<AIManager>();
}

void CountDropsInTheBasket(GameObject& root) {
    auto* drop = root.AddComponent<Veltra::DropInGameModeInventory>();
    drop->dropPanelId = std::string(kPicnicBasketPanel);
    root.AddComponent<PlacedOnUIToInventory>()->placed = Assets::Find<ObjectGameEvent>(kPlacedOnUI);
}

} // namespace Farmyard::Content
