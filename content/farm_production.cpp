/*
 * Builds a seed silo with its button actors, and a sandwich board with the screen on which a
 * sandwich is put together. RegisterFarmProductionAssets has to run first, since the builders find
 * templates and events by the names registered there. A tap on the board raises the open event, on
 * which OpenSandwichMakerOnTap puts the screen on the layer stack. The screen is given the confirm
 * event, and ConfirmToSandwichSpawner passes that event on to the spawner, which has the sandwich
 * template and a landing point. Board and screen hold no pointer to each other; the two shared
 * events join them.
 */
#include "content/farm_production.h"

#include "content/actor_building.h"
#include "content/farm_field.h"
#include "content/food_machine.h"
#include "content/pictures.h"
#include "content/player_controller.h"
#include "content/sounds.h"
#include "content/ui_building.h"
#include "content/wheel_lanes.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/static_2d_object.h"
#include "core/render/sprite_resizer.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/play_area.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_set.h"
#include "items/farming/seed_silo_spawner.h"
#include "items/sandwich/draggable_2d_sandwich.h"
#include "items/sandwich/sandwich_maker_assembly_animation_handler.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_spawner.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"
#include "ui/wheels/sandwich_maker_ingredient.h"
#include "ui/wheels/sandwich_maker_ui.h"

#include <string>
#include <tuple>
#include <utility>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// The silo stands at the farm's far west end, its buttons on its panel.
const Vector3 kSiloAt{-49.5f, -3, 0};
// Added to the silo's own position: with the silo at (-49.5, -3), the buttons stand at x -49.9,
// -49.5 and -49.1, all at y -2.
constexpr float kButtonY = 1.0f;
const float kButtonXs[] = {-0.4f, 0, 0.4f};
// Bags come out before its chute, a unit above the ground, scattered up to a unit around.
const Vector3 kChute{1.3f, 1.0f, 0};
constexpr int kSiloMaximumBags = 3;
constexpr int kSiloOrder = 3, kSiloPictureOrder = 4;

// RegisterFarmProductionAssets registers a kind for each row, and SeedSilo offers the same rows in
// this order, found by name; a row added here reaches both.
const SeedKind kSeedKinds[] = {
    {"CarrotSeeds", "farm.seed_bag.carrot", "plant_carrots", "Carrots", "farm/carrot"},
    {"SproutSeeds", "farm.seed_bag.sprout", "plant_sprouts", "Sprouts", "farm/sprout"},
};

// The spawner's board lies on the kitchen counter; sandwiches land on the ground before it.
const Vector3 kSpawnerAt{9.8f, -2.42f, 0};
const Vector3 kSandwichLanding{9.8f, -3, 0};
constexpr const char* kSandwichLayer = "SandwichLayer";
constexpr const char* kIngredientItem = "SandwichMakerIngredientItem";
constexpr const char* kConfirmSandwich = "SandwichConfirmed";
// Bottom bread, fillings, top bread over each other.
constexpr int kArrowOrder = 9;
// Higher orders draw in front: the bottom bread at 6 lies under the fillings at 7 and the top
// bread at 8. The board's arrow at 9 stays in front of a sandwich, and the board's picture, at 3,
// behind it.
constexpr int kBreadOrder = 6, kFillingOrder = 7, kTopBreadOrder = 8;
// The bread picture is 0.18 high, each filling lifts the top bread by 0.1.
const Vector2 kSandwichBody{0.6f, 0.3f};
const Vector3 kLayerStep{0, 0.1f, 0};
constexpr float kBreadHalf = 0.09f;
constexpr const char* kOpenSandwichMaker = "SandwichMakerOpened";
// The rows of the screen's card, from its centre: top bread, fillings, bottom bread.
constexpr float kSandwichRowYs[] = {150, 60, -30, -120};

// The picture `picture` on an object `name` under `parent`.
SpriteRenderer* Looks(Transform* parent, const char* name, const char* picture, Vector3 at, int order) {
    SpriteRenderer* renderer = Picture(picture, parent, at, order);
    renderer->GetGameObject()->SetName(name);
    return renderer;
}

// An empty object that marks a place, given in the parent's own coordinates, so it moves along
// with the parent.
Transform* Point(Transform* parent, const char* name, Vector3 local) {
    GameObject* point = GameObject::Create(name, parent);
    point->GetTransform()->SetLocalPosition(local);
    return point->GetTransform();
}

// Seed silo

SeedSiloSpawner* SeedSilo(GameObject& object) {
    auto* silo = Dress2D<SeedSiloSpawner>(&object, "SeedSilo", "farm.seed_silo", {1.4f, 2.9f}, "Thing.Machine.SeedSilo");
    silo->Draggable()->isDropOnly = true;
    Looks(silo->GetTransform(), "Picture", "farm/seed_silo", {0, 0, 0}, kSiloOrder);
    // The chosen kind in the silo's round window.
    Transform* window = Point(silo->GetTransform(), "Window", {0, 2.1f, 0});
    // No sprite is set here: the silo is handed the renderer and the resizer, which gets 0.5 by
    // 0.5 as the intended size. Order 4 puts the chosen seeds in front of the silo's picture at 3.
    auto* chosen = GameObject::Create("ChosenSeeds", window)->AddComponent<SpriteRenderer>();
    chosen->SetSortingOrder(kSiloPictureOrder);
    auto* resizer = chosen->GetGameObject()->AddComponent<SpriteResizer>();
    resizer->spriteRenderer = chosen;
    resizer->intendedSpriteSize = {0.5f, 0.5f};
    silo->currentSelectedSeedSprite = chosen;
    silo->spriteResizerTool = resizer;
    for (const SeedKind& kind : kSeedKinds) silo->seedbagsToSpawn.emplace_back(Assets::Find<ObjectTemplate>(kind.name));
    // Local to the silo: (1.3, 1) added to the silo's place at (-49.5, -3) comes to (-48.2, -2).
    silo->seedbageSpawnLocation = Point(silo->GetTransform(), "Chute", kChute);
    silo->maximumBagsToSpawn = kSiloMaximumBags;
    auto* touch = Assets::Find<SoundSet>(kTouchSounds);
    silo->leftSfx = touch;
    silo->rightSfx = touch;
    silo->centerSfx = touch;
    silo->seedBagDoneSfx = Assets::Find<SoundSet>(kPlacedSounds);
    return silo;
}

void BuildSeedSilo(PlayArea* area) {
    SeedSiloSpawner* silo = SeedSilo(*Spot(area, "SeedSilo", kSiloAt));
    const Vector3 at = kSiloAt;
    // The buttons are actors of their own, placed from kSiloAt, so a change there moves them with
    // the silo. Name, id and picture repeat what RegisterFarmProductionAssets registers for the
    // same button, and the two places have to agree.
    silo->_leftButtonActor = MachineButton(*Spot(area, "SeedSiloLeft", {at.x + kButtonXs[0], at.y + kButtonY, 0}),
                                           "SeedSiloLeft", "farm.seed_silo.left", "farm/machine_button_left");
    silo->_spawnButtonActor = MachineButton(*Spot(area, "SeedSiloGo", {at.x + kButtonXs[1], at.y + kButtonY, 0}),
                                            "SeedSiloGo", "farm.seed_silo.go", "farm/machine_button_go");
    silo->_rightButtonActor = MachineButton(*Spot(area, "SeedSiloRight", {at.x + kButtonXs[2], at.y + kButtonY, 0}),
                                            "SeedSiloRight", "farm.seed_silo.right", "farm/machine_button_right");
}

// Sandwiches

void Sandwich(GameObject& object) {
    auto* sandwich = Dress2D<Draggable2DSandwich>(&object, "Sandwich", "farm.sandwich", kSandwichBody, "Thing.Food.Sandwich");
    Transform* root = sandwich->GetTransform();
    sandwich->_bottomBreadSprite = Looks(root, "BottomBread", "sandwich/white_bread", {0, kBreadHalf, 0}, kBreadOrder);
    // Layers starts at the bottom bread's height, and the stack is measured from there. The top
    // bread, its child, starts one step up, at 0.09 + 0.1 = 0.19 above the sandwich's origin.
    Transform* layers = Point(root, "Layers", {0, kBreadHalf, 0});
    sandwich->_ingredientParent = layers;
    sandwich->_ingredientOffset = kLayerStep;
    sandwich->_ingredientTemplate = Assets::Find<ObjectTemplate>(kSandwichLayer);
    SpriteRenderer* top = Looks(layers, "TopBread", "sandwich/white_bread", kLayerStep, kTopBreadOrder);
    sandwich->_topBreadSprite = top;
    sandwich->_upperBreadTransform = top->GetTransform();
    sandwich->_collider = object.GetComponent<BoxCollider2D>();
}

void RegisterSandwichTemplates() {
    // A bare renderer: the filling's picture is not chosen here, just its order between the two
    // breads.
    ObjectTemplate::Create(kSandwichLayer, [](GameObject& root) {
        root.AddComponent<SpriteRenderer>()->SetSortingOrder(kFillingOrder);
    });
    RegisterKind("Sandwich", "farm.sandwich", Sandwich);
    ObjectTemplate::Create(kIngredientItem, [](GameObject& root) {
        RectTransform* rect = RectTransform::Ensure(&root);
        // The width of 160 is also the distance between the screen's piles, so neighbours at full
        // size would meet edge to edge. The picture is fitted into this box without being
        // stretched.
        rect->SetSizeDelta({160, 48});
        auto* image = root.AddComponent<Image>();
        image->SetPreserveAspect(true);
        // Taken by a tap on its wheel's lane.
        image->SetRaycastTarget(true);
        root.AddComponent<SandwichMakerIngredient>()->Renderer = image;
    });
    // Both events must exist before a board or the screen is built, as those look them up by name;
    // the shared name is what connects sender and listener.
    Assets::Create<VoidGameEvent>(kConfirmSandwich);
    Assets::Create<VoidGameEvent>(kOpenSandwichMaker);
}

// Hands the screen's confirm event to the sandwich spawner on the same object while it is enabled.
class ConfirmToSandwichSpawner : public Component {
public:
    Weak<VoidGameEvent> confirmed;

protected:
    void OnEnable() override {
        // Weak, because the event can outlive the board: a confirm that comes after the spawner is
        // gone does nothing.
        Weak<SandwichSpawner> spawner = GetComponent<SandwichSpawner>();
        if (VoidGameEvent* event = confirmed.Get())
            _token = event->AddListener([spawner](Object* source) {
                if (spawner) spawner->OnConfirmSandwich(source);
            });
    }
    // Takes back the listener that OnEnable added, by its token. Otherwise each disable and enable
    // would leave one more behind, and a single confirm would reach the spawner several times.
    void OnDisable() override {
        if (VoidGameEvent* event = confirmed.Get()) event->RemoveListener(_token);
    }

private:
    VoidGameEvent::Token _token = 0;
};

SandwichSpawner* SandwichBoard(GameObject& object) {
    auto* spawner = Dress2D<SandwichSpawner>(&object, "SandwichSpawner", "farm.sandwich_spawner", {0.7f, 0.16f},
                                             "Thing.Machine.SandwichSpawner");
    spawner->Draggable()->isDropOnly = true;
    Looks(spawner->GetTransform(), "Picture", "sandwich/sandwich_board", {0, 0, 0}, kSiloOrder);
    SpriteRenderer* arrow = Looks(spawner->GetTransform(), "SandwichArrow", "ui/inventory_arrow", {0, 1.0f, 0}, kArrowOrder);
    spawner->sandwichArrow = arrow->GetGameObject();
    spawner->_sandwichTemplate = Assets::Find<ObjectTemplate>("Sandwich");
    spawner->GetGameObject()->AddComponent<ConfirmToSandwichSpawner>()->confirmed = Assets::Find<VoidGameEvent>(kConfirmSandwich);
    // A tap on the board opens the sandwich maker.
    auto* tap = object.AddComponent<TapInteraction>();
    tap->_tags = TagsOf("SandwichBoardTapTags", {kPressedInteractionTag});
    // The tap raises the event and knows nothing of the screen, so a board can be made where there
    // is no screen.
    tap->tappedEvent = Assets::Find<VoidGameEvent>(kOpenSandwichMaker);
    return spawner;
}

void BuildSandwichSpawner(PlayArea* area) {
    SandwichSpawner* spawner = SandwichBoard(*Spot(area, "SandwichSpawner", kSpawnerAt));
    // The landing point belongs to the area rather than to the board, so it is given in the area's
    // coordinates: the same x as the board and 0.58 lower.
    spawner->_spawnPoints.emplace_back(Point(area->GetTransform(), "SandwichLanding", kSandwichLanding));
}

// The sandwich-maker screen over the farm: a card with three wheels in rows, the bread on top and
// again at the bottom, the two fillings between, five piles across (the middle one large and
// clear), a lane over each of the upper three rows, Make! and X. The side piles, the lanes and
// the buttons hide while the assembly stacks the middle pile under a star burst.
UI::SandwichMakerUI* BuildSandwichMakerScreen() {
    GameObject* ui = GameObject::Find("RootUI");
    UI::LayeredUIController* layers = ui ? ui->GetComponent<UI::LayeredUIController>() : nullptr;
    // Without a root UI or its layer controller there is nowhere to show the screen; the null
    // tells BuildFarmProduction to leave the opener out.
    if (!layers) return nullptr;
    GameObject* root = UIRect("SandwichMakerScreen", ui->GetTransform(), {0, 0}, {1, 1});
    auto* screen = ModalLayer<UI::SandwichMakerUI>(*root, Color(0, 0, 0, 0.45f));
    screen->_data = Assets::Find<SandwichMakerDataCollection>("SandwichIngredients");
    screen->_ingredientTemplate = Assets::Find<ObjectTemplate>(kIngredientItem);
    screen->_onConfirmSandwich = Assets::Find<VoidGameEvent>(kConfirmSandwich);
    screen->SoundSetHelper = root->AddComponent<PlaySoundSetHelper>();
    screen->SandwichAssemblySound = Assets::Find<SoundSet>(kPlacedSounds);
    screen->_sfxWhenPlacingIngredient = Assets::Find<SoundSet>(kTouchSounds);

    GameObject* card = UIRect("Card", root->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 600});
    card->AddComponent<Image>()->SetColor(Color(1, 0.97f, 0.88f, 1));
    // What hangs under Controls disappears during the assembly. What has to stay in view then, the
    // middle pile and the star, hangs under the card instead, so the choice of parent matters for
    // anything added.
    GameObject* controls = UIRect("Controls", card->GetTransform(), {0, 0}, {1, 1});
    screen->HideWhileAnimating = controls;
    GameObject* title = UIRect("Title", controls->GetTransform(), {0.5f, 1}, {0.5f, 1}, {600, 60}, {0, -40});
    UILabel(title, "Sandwich", 40, Color(0.17f, 0.11f, 0.08f, 1));

    GameObject* burst = UIRect("StarBurst", card->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 260}, {0, 40});
    auto* star = burst->AddComponent<Image>();
    star->SetSprite(SvgPictures::Load("ui/star"));
    star->SetColor(Color(1, 0.85f, 0.3f, 1));
    star->SetRaycastTarget(false);
    burst->SetActive(false);

    auto* assembly = root->AddComponent<SandwichMakerAssemblyAnimationHandler>();
    assembly->StarBurst = star;
    // A point rather than a box: it has no size and is placed from the parent's centre. The pile
    // slots further down are made with it too.
    auto target = [](const char* name, GameObject* parent, Vector2 at) {
        return UIRect(name, parent->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, at)->GetTransform();
    };
    // Top to bottom: the start column, then the finished stack, a filling's height apart.
    assembly->TopBreadStartAnimationTarget = target("TopBreadStart", card, {-250, 150});
    assembly->IngredientOneStartAnimationTarget = target("IngredientOneStart", card, {-250, 80});
    assembly->IngredientTwoStartAnimationTarget = target("IngredientTwoStart", card, {-250, 10});
    assembly->BottomBreadStartAnimationTarget = target("BottomBreadStart", card, {-250, -60});
    // The layers close up from 70 units apart to 30: heights 150, 80, 10 and -60 become 90, 60, 30
    // and 0, while x goes from -250 to the card's middle.
    assembly->TopBreadFinishAnimationTarget = target("TopBreadFinish", card, {0, 90});
    assembly->IngredientOneFinishAnimationTarget = target("IngredientOneFinish", card, {0, 60});
    assembly->IngredientTwoFinishAnimationTarget = target("IngredientTwoFinish", card, {0, 30});
    assembly->BottomBreadFinishAnimationTarget = target("BottomBreadFinish", card, {0, 0});
    screen->AssemblyAnimationHandler = assembly;

    // Behind the piles, so that a tap finds the item over its lane.
    for (int slotId = 0; slotId < 3; ++slotId) {
        // The upper rows are 90 apart and a lane is 80 high, which leaves a gap of 10: lane 0
        // covers 110 to 190, lane 1 covers 20 to 100. A touch therefore falls on one lane at most.
        GameObject* laneObject = UIRect("SandwichLane", controls->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 80},
                                        {0, kSandwichRowYs[slotId]});
        // Alpha 0 keeps the lane itself invisible over its whole 900 by 80.
        laneObject->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
        auto* lane = laneObject->AddComponent<UI::WheeledUISliderLane>();
        lane->RepresentedSlotId = slotId;
        BindLane(lane, screen);
    }
    // Top bread, fillings, bottom bread down each pile.
    const std::pair<int, float> rows[] = {{0, kSandwichRowYs[0]}, {1, kSandwichRowYs[1]}, {2, kSandwichRowYs[2]}, {0, kSandwichRowYs[3]}};
    for (int offset = -2; offset <= 2; ++offset) {
        // The distance from the middle, alike on both sides: 0, 1 and 2 give scales 1, 0.75 and
        // 0.5 and alphas 1, 0.65 and 0.3. A third pile on each side would already bring the alpha
        // below 0, so the factors have to change with the number of piles.
        const float away = static_cast<float>(offset < 0 ? -offset : offset);
        UI::WheeledUIPile pile;
        pile.OffsetFromZero = offset;
        pile.Scale = 1 - 0.25f * away;
        pile.Alpha = 1 - 0.35f * away;
        // The piles stand 160 apart, from x -320 to 320, which keeps them within the card's half
        // width of 480.
        for (const auto& [slotId, y] : rows)
            pile.Slots.push_back({slotId, target("Slot", offset == 0 ? card : controls, {160.0f * static_cast<float>(offset), y})});
        screen->Piles.push_back(std::move(pile));
    }

    Button* make = UIButton("Make", controls->GetTransform(), "Make!", {220, 84}, {0, -240}, Color(0.55f, 0.85f, 0.45f, 1));
    // The weak handle makes a click do nothing once the screen is destroyed.
    make->onClick.Add([screen = Weak<UI::SandwichMakerUI>(screen)] {
        if (screen) screen->OnConfirmClicked();
    });
    Button* cancel = UIButton("Cancel", controls->GetTransform(), "X", {64, 64}, {440, 260}, Color(0.95f, 0.6f, 0.5f, 1));
    cancel->onClick.Add([screen = Weak<UI::SandwichMakerUI>(screen)] {
        if (screen) screen->OnCancelClicked();
    });

    // The finished screen starts hidden and is registered with the layer controller, through which
    // Open activates it later.
    root->SetActive(false);
    layers->RegisterLayer(screen);
    return screen;
}

// Opens the screen on the layer stack when the kitchen's board is tapped.
class OpenSandwichMakerOnTap : public Component {
public:
    Weak<VoidGameEvent> tapped;
    // Set by BuildFarmProduction. It is weak, so Open has to check that the screen still exists.
    Weak<UI::SandwichMakerUI> screen;

protected:
    void OnEnable() override {
        if (VoidGameEvent* event = tapped.Get())
            _token = event->AddListener([self = Weak<OpenSandwichMakerOnTap>(this)](Object*) {
                if (self) self->Open();
            });
    }
    void OnDisable() override {
        if (VoidGameEvent* event = tapped.Get()) event->RemoveListener(_token);
    }

private:
    void Open() {
        UI::SandwichMakerUI* maker = screen.Get();
        UI::LayeredUIController* layers = UI::RootUI::Exists() ? UI::RootUI::Instance()->LayeredController() : nullptr;
        // The layer controller is looked up afresh at each tap rather than kept. A tap is ignored
        // when the screen or the root UI is gone, and also when the screen is already active, so a
        // second tap does not activate it again.
        if (!maker || !layers || layers->HasActiveLayer(maker)) return;
        layers->ActivateLayer(maker, -1);
    }

    VoidGameEvent::Token _token = 0;
};

} // namespace

void RegisterFarmProductionAssets() {
    // The lambda keeps its own copy of the row, so it does not depend on the loop variable when it
    // is called later.
    for (const SeedKind& kind : kSeedKinds)
        RegisterKind(kind.name, kind.id, [kind](GameObject& object) { DressSeedBag(object, kind); });
    RegisterKind("SeedSilo", "farm.seed_silo", [](GameObject& object) { SeedSilo(object); });
    // The names refer to tuples in a temporary list that is gone after the loop, so the lambda
    // copies the three pointers; the string literals they point to last as long as the program.
    // The explicit form of the capture is needed because C++17 does not let a lambda capture
    // structured bindings directly.
    for (const auto& [name, id, picture] :
         {std::tuple{"SeedSiloLeft", "farm.seed_silo.left", "farm/machine_button_left"},
          std::tuple{"SeedSiloGo", "farm.seed_silo.go", "farm/machine_button_go"},
          std::tuple{"SeedSiloRight", "farm.seed_silo.right", "farm/machine_button_right"}})
        RegisterKind(name, id, [name = name, id = id, picture = picture](GameObject& object) { MachineButton(object, name, id, picture); });
    RegisterSandwichTemplates();
    RegisterKind("SandwichSpawner", "farm.sandwich_spawner", [](GameObject& object) { SandwichBoard(object); });
}

void BuildFarmProduction(PlayArea* area) {
    BuildSeedSilo(area);
    BuildSandwichSpawner(area);
    // The opener is added when there is a screen to open. It sits on the area's own object, so it
    // stops listening when that object is disabled and starts again when it is enabled.
    if (UI::SandwichMakerUI* screen = BuildSandwichMakerScreen()) {
        auto* opener = area->GetGameObject()->AddComponent<OpenSandwichMakerOnTap>();
        opener->screen = screen;
        opener->tapped = Assets::Find<VoidGameEvent>(kOpenSandwichMaker);
    }
}

} // namespace Farmyard::Content
