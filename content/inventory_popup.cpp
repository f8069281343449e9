/*
 * Supplies two object templates: the modal popup that shows the counted things in one row, and the
 * star burst that a helper object in the scene plays. The entries come from a constant table, and
 * the popup's builder walks it from left to right, giving each row a slot with a button, a picture
 * and a count. Shared assets are found by name while the popup's builder runs, so the area and
 * camera collections have to be registered by then. A tap goes from the button to its item through
 * a weak handle, and does nothing once the item is gone.
 */
#include "content/inventory_popup.h"

#include "content/actor_building.h"
#include "content/props.h"
#include "content/ui_building.h"

#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/camera/main_camera_collection.h"
#include "items/swap_shop/swap_shop_area.h"
#include "ui/effects/inventory_particle_sys_helper.h"
#include "ui/popups/inventory_item_ui.h"
#include "ui/popups/inventory_ui.h"
#include "ui/popups/swap_shop_inventory_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::UI;

namespace {

const Color kSlot(1, 1, 1, 0.6f);

// A kind the farm counts: the template its things are made from (as the actor factory has it),
// its inventory id and its picture.
struct Entry {
    // Used both as the slot object's name and as the asset name in the template lookup, so it has
    // to match the template's name exactly.
    const char* kind;
    const char* inventoryId;
    const char* picture;
};
constexpr Entry kEntries[] = {
    {"Apple", "apple", "farm/apple"},
    {"Pear", "pear", "farm/pear"},
    {"Plate", "plate", "farm/plate"},
    {"Carrot", "carrot", "farm/carrot"},
    {"Milk", "milk", "farm/milk"},
    {"AppleJuice", "apple_juice", "farm/apple_juice"},
    {"FruitSalad", "fruit_salad", "farm/fruit_salad"},
};
// Pixels between the entries' centres, in one row across the panel.
constexpr float kEntryStep = 100;
// Centres the row: seven entries at steps of 100 run from -300 to 300, and slots 90 wide then
// reach 345 to either side, inside the panel's half width of 380. An eighth entry would be centred
// at 400 and stick out.
constexpr float kFirstEntryX = -300;

// Above the things at rest and the carried ones.
constexpr int kSparkleOrder = 40;

void BuildEntry(const Entry& entry, Transform* row, float x) {
    GameObject* slot = UIRect(entry.kind, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 130}, {x, 0});
    auto* item = slot->AddComponent<InventoryItemUI>();
    item->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    item->itemId = std::string(entry.inventoryId);
    item->InventoryTemplate = Assets::Find<ObjectTemplate>(entry.kind);
    // The button takes the upper 90 of the slot's 130 units, from -25 to 65 around its centre,
    // which leaves the bottom free for the 36 unit strip of the count.
    Button* button = UIButton("Take", slot->GetTransform(), "", {90, 90}, {0, 20}, kSlot);
    GameObject* picture = UIRect("Picture", button->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70});
    auto* image = picture->AddComponent<Image>();
    image->SetSprite(SvgPictures::Load(entry.picture));
    // The picture covers most of the button, so it must not catch the taps meant for it.
    image->SetRaycastTarget(false);
    Text* count = UILabel(UIRect("Count", slot->GetTransform(), {0, 0}, {1, 0}, {0, 36}, {0, 18}), "", 30, kInk);
    count->SetSupportRichText(true);
    item->text = count;
    item->ItemImage = image;
    item->PressedButton = button;
    button->onClick.Add([item = Weak<InventoryItemUI>(item)] {
        if (item) item->TakeItemOutOfInventory();
    });
}

constexpr const char* kSparkleBurst = "RewardSparkle";

// One template for every farm visit.
ObjectTemplate* SparkleBurst() {
    // Lookup and creation share one name; without this early return a second call would create
    // another template under it.
    if (auto* made = Assets::Find<ObjectTemplate>(kSparkleBurst)) return made;
    return ObjectTemplate::Create(kSparkleBurst, [](GameObject& root) {
        auto* burst = root.AddComponent<ParticleSystem>();
        ParticleSystem::MainModule& main = burst->Main();
        main.playOnAwake = false;
        main.loop = false;
        // Longer than the longest lifetime of 1.0 seconds, as the stars all start at time zero.
        main.duration = 1.2f;
        main.startLifetime = {0.6f, 1.0f};
        main.startSpeed = {1.5f, 3.0f};
        main.startSize = {0.18f, 0.32f};
        main.startRotation = {0, 360};
        main.startColor = {Color(1, 0.92f, 0.35f, 1), Color(1, 1, 0.8f, 1)};
        main.gravityModifier = 0.25f;
        // Left where it burst while the thing falls away.
        main.simulationSpace = ParticleSystemSimulationSpace::World;
        main.maxParticles = 40;
        // No steady stream: the stars come from the single burst of 24 at time zero, which stays
        // below the limit of 40.
        burst->Emission().rateOverTime = 0;
        burst->Emission().bursts = {{0, 24}};
        burst->Shape().angle = 180;
        burst->Shape().radius = 0.2f;
        burst->ColorOverLifetime() = {true, Color::White(), Color(1, 1, 1, 0)};
        burst->SizeOverLifetime() = {true, 1, 0.4f};
        auto* renderer = root.AddComponent<ParticleSystemRenderer>();
        renderer->SetSprite(SvgPictures::Load("ui/star"));
        renderer->SetSortingOrder(kSparkleOrder);
    });
}

} // namespace

ObjectTemplate* InventoryPopup() {
    return ObjectTemplate::Create("InventoryPopup", [](GameObject& root) {
        auto* popup = ModalLayer<InventoryUI>(root, Color(0, 0, 0, 0.35f));
        popup->_areas = Assets::Find<AreaCollection>(kAreas);
        GameObject* panel = UIRect("Panel", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 300});
        panel->AddComponent<Image>()->SetColor(kPaper);
        popup->_mainLabel = UILabel(UIRect("Message", panel->GetTransform(), {0, 0.75f}, {1, 0.97f}), "Your things", 40, kInk);
        // Half the panel's size less 40 puts the centre at (340, 110), so the 64 unit button keeps
        // 8 units from the top and right edges.
        popup->_closeButton = UIButton("Close", panel->GetTransform(), "X", {64, 64}, {380 - 40, 150 - 40}, kClose);
        GameObject* row = UIRect("Entries", panel->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, -20});
        float x = kFirstEntryX;
        for (const Entry& entry : kEntries) {
            BuildEntry(entry, row->GetTransform(), x);
            x += kEntryStep;
        }
        // In the swap shop, swaps spend the counts behind the open popup.
        if (FindObjectOfType<SwapShopArea>()) row->AddComponent<::UI::Popups::SwapShopInventoryUI>();
        // Built hidden; the popup shows once its root is activated.
        root.SetActive(false);
    });
}

void BuildRewardParticles() {
    auto* helper = GameObject::Create("RewardParticles")->AddComponent<InventoryParticleSysHelper>();
    helper->particleSysTemplate = SparkleBurst();
}

} // namespace Farmyard::Content
