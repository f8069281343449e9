/*
 * Sells things for carrots in a scene built wholly in code. RegisterSwapShopAssets makes the
 * prices and the offers and ties the scene's key to its name; RegisterSwapShopScene registers the
 * function that builds the shop when the scene loads. The two halves meet only through asset
 * names, so the assets have to be registered before the scene is loaded. BuildSwapShop then sets
 * up four shelf slots and up to two locked objects, gives the slots and offers to an addon, and
 * starts that addon through the load-finished event.
 */
#include "content/swap_shop.h"

#include "content/menu_area.h"
#include "content/actor_building.h"
#include "content/drive_scene.h"
#include "content/farm_produce.h"
#include "content/game_modes.h"
#include "content/pictures.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "actors/accessories/accessory_template.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/registration/actor_registration_to_active_area.h"
#include "actors/static_2d_object.h"
#include "actors/vehicles/vehicle_data.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "core/tags/tag.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/key_code.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/game_modes/game_mode_collection.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/save/save_on_quit.h"
#include "items/recipes/counter_recipe.h"
#include "items/swap_shop/swap_shop_area.h"
#include "items/swap_shop/swap_shop_area_addon.h"
#include "items/swap_shop/swap_shop_locked_object.h"
#include "items/swap_shop/swapshop_display.h"
#include "items/swap_shop/swapshop_item_data_collection.h"
#include "ui/effects/pulse_scale.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

const char* const kOffers = "SwapShopOffers";
const char* const kShopLoadFinished = "SwapShopLoadFinished";
// Both holders carry this tag and BuildSwapShop gives it to the shop as _shopObjectHolderTag, so
// the two uses have to agree.
const char* const kHolderTag = "Shop.Holder";
const char* const kScarecrowPrice = "SwapShopScarecrowPrice";
const char* const kTractorTwinPrice = "SwapShopTractorTwinPrice";
// The character library's unlock key of the scarecrow costume.
const char* const kScarecrowUnlockKey = "unlocks.parts.scarecrow";
// The middle of the shop's layers: shelves lie at 5, the holders' crates at 6, bodies at 7, and
// the hat, wheels and price carrots at 8.
constexpr int kShopSortingOrder = 7;
const Color kSignInk(0.17f, 0.11f, 0.08f, 1);

// S goes between the farm and the shop, saving what was left first.
void AddKey(GameObject* root, const AssetReference& scene) { LeaveOnKey(*root, scene, KeyCode::S, true); }

// A row of the offer table. Registration and FindOfferResults both build asset names from it,
// which is how the second finds what the first made.
struct Offer {
    // Part of three asset names, so it has to differ from row to row.
    const char* name;
    // The kind handed out, and the price in carrots.
    const char* kind;
    // Gives the factory key and also the end of the unlock key: farm.straw_hat becomes
    // unlocks.swap_shop.farm.straw_hat. Changing it therefore changes the key the unlock goes by.
    const char* id;
    int carrots;
    bool bottomShelfToo;
    // Shown in the swap question.
    const char* picture;
};
// Each 3-carrot offer can be paid with the carrots the game mode starts with.
constexpr Offer kOffers_[] = {
    {"StrawHat", "StrawHat", "farm.straw_hat", 3, false, "villager/hat_straw"},
    {"Bucket", "Bucket", "test_area.Bucket", 5, true, "farm/bucket"},
    {"Pear", "Pear", "test_area.Pear", 3, true, "farm/pear"},
    {"Plate", "Plate", "test_area.Plate", 4, true, "farm/plate"},
};

// The offers' kinds are made with the farm, after the prices: each price's result and its
// picture are found once the shop is built.
void FindOfferResults() {
    for (const Offer& offer : kOffers_) {
        auto* price = Assets::Find<CounterRecipe>(std::string("SwapShopPrice") + offer.name);
        ActorTemplate* kind = Assets::Find<ActorTemplate>(std::string(offer.kind) + "Template");
        // An offer whose price or kind is absent is passed over; the next build of the shop tries
        // it again.
        if (!price || !kind) continue;
        // Only gaps are filled, so a result set at registration, or a picture the kind already
        // has, stays, and running this again changes nothing.
        if (!price->_resultTemplate) price->_resultTemplate = kind;
        if (!kind->previewSprite) kind->previewSprite = SvgPictures::Load(offer.picture);
    }
}

// A recipe with a single ingredient, the Carrot template taken `carrots` times, kept as an asset
// under `name` for the scene to find. Carrot is looked up here and now, so it has to be registered
// earlier. `result` may be null: FindOfferResults completes the offers' prices later, and the two
// locked objects' prices are made without one.
CounterRecipe* CarrotPrice(const std::string& name, int carrots, ActorTemplate* result) {
    auto* recipe = Assets::Create<CounterRecipe>(name);
    recipe->_ingredients = {{Assets::Find<ActorTemplate>("Carrot"), {}, carrots}};
    recipe->_resultTemplate = result;
    recipe->_displayName = name;
    return recipe;
}

// "x" and a count beside a carrot, on a world-space board a hundred pixels to the unit; without
// `sign` the count text carries the "x" itself.
struct PriceTag {
    SpriteRenderer* icon;
    // Null when the tag was made without `sign`.
    Text* sign;
    Text* count;
};
// Places the carrot to the left of `local` and the text board to its right, both as children of
// `parent`. The count starts out empty; callers hand the returned parts to their display or locked
// object.
PriceTag Price(Transform* parent, Vector3 local, bool sign = true) {
    SpriteRenderer* icon = Picture("farm/carrot", parent, {local.x - 0.3f, local.y - 0.25f, 0}, kShopSortingOrder + 1);
    icon->GetTransform()->SetLocalScale({0.6f, 0.6f, 1});
    GameObject* board = GameObject::Create("PriceBoard", parent);
    board->GetTransform()->SetLocalPosition({local.x + 0.25f, local.y, 0});
    // At this scale the 100 by 50 board measures 1 by 0.5 units, and label offsets shrink alike:
    // with local.x at 0 the "x" sits at 0.25 - 0.2 = 0.05 and the count at 0.25 + 0.16 = 0.41.
    board->GetTransform()->SetLocalScale({1.0f / 100, 1.0f / 100, 1});
    RectTransform::Ensure(board)->SetSizeDelta({100, 50});
    board->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    Text* x = sign ? UILabel(UIRect("X", board->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 50}, {-20, 0}), "x", 36, kSignInk)
                   : nullptr;
    Text* count = UILabel(UIRect("Count", board->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {16, 0}), "", 44, kSignInk);
    return {icon, x, count};
}

// Makes one shelf slot: the actor, its shelf picture, the point where an item is held, and the
// price above. `index` goes into both the object's name and its id, so each slot needs its own.
SwapshopDisplay* Display(SwapShopArea* shop, int index, Vector3 at, bool bottom) {
    const std::string name = "SwapshopDisplay" + std::to_string(index);
    auto* display = Actor2D<SwapshopDisplay>(shop, name, "swap_shop.display" + std::to_string(index), at, {1.6f, 1.4f},
                                             "Shop.Display");
    Picture("farm/intake_shelf", display->GetTransform(), {0, 0.8f, 0}, kShopSortingOrder - 2);
    // A separate object holds the item, so that the pulse scales this point and what hangs on it
    // but not the shelf or the price.
    GameObject* holding = GameObject::Create("SpawnedItemHoldingPosition", display->GetTransform());
    holding->GetTransform()->SetLocalPosition({0, 1.02f, 0});
    auto* pulse = holding->AddComponent<UI::PulseScale>();
    pulse->targetScale = {1.15f, 1.15f, 1};
    pulse->duration = 0.4f;
    pulse->pauseDuration = 0.2f;
    pulse->PulseOnStart = false;
    display->SpawnedItemHoldingPosition = holding->GetTransform();
    display->PulseScale = pulse;
    // The counterpart of an offer's _canPlaceOnBottomShelf, which is false for the straw hat
    // alone.
    display->IsBottomShelf = bottom;
    display->Factory = ProcessFactory();
    const PriceTag price = Price(display->GetTransform(), {0, 2.25f, 0});
    display->ProduceCostSprite = price.icon;
    display->ProduceCostXText = price.sign;
    display->ProduceCostNumeric = price.count;
    MakeBuyable(display);
    return display;
}

// The scarecrow, standing on the one holder until it is bought for the character maker.
void LockedScarecrow(SwapShopArea* shop) {
    // The holder and the scarecrow are given the same position; move one and the other has to
    // follow.
    auto* holder = Actor2D<Static2DObject>(shop, "SwapShopHolder", "swap_shop.holder", {4.5f, -3, 0}, {1.2f, 0.4f}, kHolderTag);
    Picture("crate/front", holder->GetTransform(), {0, 0.3f, 0}, kShopSortingOrder - 1)->GetTransform()->SetLocalScale({1, 0.4f, 1});
    auto* scarecrow = Actor2D<SwapShopLockedObject>(shop, "LockedScarecrow", "swap_shop.scarecrow", {4.5f, -3, 0},
                                                    {1, 1.8f}, "Shop.Locked");
    // Stacked from the feet up, with only the hat a layer higher so that it lies over the face.
    Picture("villager/scarecrow_legs", scarecrow->GetTransform(), {0, 0.24f, 0}, kShopSortingOrder);
    Picture("villager/scarecrow_body", scarecrow->GetTransform(), {0, 0.72f, 0}, kShopSortingOrder);
    Picture("villager/face_light", scarecrow->GetTransform(), {0, 1.25f, 0}, kShopSortingOrder);
    Picture("villager/hat_straw", scarecrow->GetTransform(), {0, 1.55f, 0}, kShopSortingOrder + 1);
    scarecrow->_recipe = Assets::Find<CounterRecipe>(kScarecrowPrice);
    scarecrow->_gameModes = Assets::Find<GameModeCollection>(kGameModes);
    scarecrow->_unlockKey = std::string(kScarecrowUnlockKey);
    scarecrow->_unlockType = SwapShopUnlockType::CharacterMaker;
    // The locked object is given just an icon and a count text, so no separate "x" is made.
    const PriceTag price = Price(scarecrow->GetTransform(), {0, 2.2f, 0}, false);
    scarecrow->_ingredientSpriteRenderer = price.icon;
    scarecrow->_ingredientCountText = price.count;
}

// The tractor's twin, standing on a second holder right of the scarecrow until it is bought;
// locked and keyed as its entry in the vehicle library says.
void LockedTractorTwin(SwapShopArea* shop) {
    const auto* library = Assets::Find<VehicleDataLibrary>(kVehicleLibrary);
    const VehicleData* twin = library ? library->FindVehicle(kTractorTwinId) : nullptr;
    // Without the library or its entry nothing is built, not even the holder, so no empty crate is
    // left standing.
    if (!twin) return;
    // Shared by the holder and the tractor, which keeps the two together.
    const Vector3 at{7.2f, -3, 0};
    auto* holder = Actor2D<Static2DObject>(shop, "SwapShopVehicleHolder", "swap_shop.vehicle_holder", at, {2.2f, 0.4f}, kHolderTag);
    Picture("crate/front", holder->GetTransform(), {0, 0.3f, 0}, kShopSortingOrder - 1)->GetTransform()->SetLocalScale({1.4f, 0.4f, 1});
    auto* tractor = Actor2D<SwapShopLockedObject>(shop, "LockedTractorTwin", "swap_shop.tractor_twin", at, {2.1f, 1.5f}, "Shop.Locked");
    // The tractor's own pictures, smaller.
    Transform* look = GameObject::Create("Look", tractor->GetTransform())->GetTransform();
    // Only the pictures shrink, as the scale is on this child: the wheels end up 0.56 units either
    // side of the middle, while the actor's own size and the price tag are untouched.
    look->SetLocalScale({0.7f, 0.7f, 1});
    Picture("tractor/body", look, {0, 0, 0}, kShopSortingOrder);
    for (const float x : {-0.8f, 0.8f}) Picture("tractor/wheel", look, {x, 0.42f, 0}, kShopSortingOrder + 1);
    tractor->_recipe = Assets::Find<CounterRecipe>(kTractorTwinPrice);
    tractor->_gameModes = Assets::Find<GameModeCollection>(kGameModes);
    // Taken from the library entry rather than written here, so the shop and the library go by one
    // key.
    tractor->_unlockKey = twin->unlockKey.Value();
    tractor->_unlockType = SwapShopUnlockType::Vehicle;
    tractor->_unlockedObjectTemplate = AssetReference("", twin->templateAssetsLocation);
    const PriceTag price = Price(tractor->GetTransform(), {0, 2.0f, 0}, false);
    tractor->_ingredientSpriteRenderer = price.icon;
    tractor->_ingredientCountText = price.count;
}

// Sets the shop's references first, then builds the things in it, then connects the addon and
// registers the actors. The last two steps work on what was built before them, so a new slot or
// holder belongs above them.
void BuildSwapShop(SwapShopArea* shop) {
    GameObject* root = shop->GetGameObject();
    auto* areas = Assets::Find<AreaCollection>(kAreas);
    shop->_collection = areas;
    shop->_shopObjectHolderTag = Tags::Tag::CreateTag(kHolderTag);
    ObjectGameEvent* loaded = Assets::Find<ObjectGameEvent>(kShopLoadFinished);
    // The event is an asset, created by the first build and found again by later ones. The
    // listener below takes it from the shop, so both use the same one.
    shop->_onLoadFinished = loaded ? loaded : Assets::Create<ObjectGameEvent>(kShopLoadFinished);
    // Comes before the event can start the addon, so that the offers have their results and
    // pictures by then.
    FindOfferResults();
    AddSaveGame(root);
    root->AddComponent<SaveOnQuit>();
    AddKey(root, kFarmScene);

    // Made without a parent, so it stands beside the shop object and not under it.
    Picture("scenery/ground", nullptr, {0, -3, 0}, 1);
    // Two shelves of two slots; the straw hat stays off the bottom one.
    std::vector<SwapshopDisplay*> displays = {
        Display(shop, 0, {-5, 0, 0}, false),
        Display(shop, 1, {-2.6f, 0, 0}, false),
        Display(shop, 2, {-5, -3, 0}, true),
        Display(shop, 3, {-2.6f, -3, 0}, true),
    };
    LockedScarecrow(shop);
    LockedTractorTwin(shop);

    auto* addon = root->AddComponent<SwapShopAreaAddon>();
    addon->swapshopItems = Assets::Find<SwapshopItemDataCollection>(kOffers);
    for (SwapshopDisplay* display : displays) addon->swapshopDisplays.emplace_back(display);
    addon->inventory = Assets::Find<InventoryCounterTemplate>("InventoryCounts");
    addon->_areas = areas;
    // Links the load-finished event to the addon's OnAreaLoaded; the object sent along is ignored.
    auto* listener = root->AddComponent<GameEventListener<Object*>>();
    listener->gameEvent = shop->_onLoadFinished;
    // Held weakly, so an event that arrives after the addon is gone does nothing.
    listener->response.Add([addon = Weak<SwapShopAreaAddon>(addon)](Object* const&) {
        if (addon) addon->OnAreaLoaded();
    });

    // Gathered last, when the displays, holders and locked objects exist. An actor added after
    // this search would get no registration with the active area.
    std::vector<Base2DActor*> things;
    root->GetComponentsInChildren(things, true);
    for (Base2DActor* thing : things) {
        auto* registration = thing->GetGameObject()->AddComponent<ActorRegistrationToActiveArea>();
        registration->areas = areas;
        registration->actor = thing;
        registration->registration = RegistrationType::Start;
        registration->removal = RemoveType::None;
    }
}

} // namespace

void RegisterSwapShopAssets() {
    // The carrot gets a picture only if it has none yet.
    if (ActorTemplate* carrot = Assets::Find<ActorTemplate>("Carrot"); carrot && !carrot->previewSprite)
        carrot->previewSprite = SvgPictures::Load("farm/carrot");
    auto* offers = Assets::Create<SwapshopItemDataCollection>(kOffers);
    for (const Offer& offer : kOffers_) {
        // Each offer becomes three assets. For the pear, SwapShopPear says what is unlocked and
        // which factory makes it, SwapShopPricePear asks for 3 carrots, and SwapShopOfferPear
        // joins the two and goes into the collection that the addon reads.
        auto* accessory = Assets::Create<AccessoryTemplate>(std::string("SwapShop") + offer.name);
        accessory->displayName = offer.name;
        accessory->addressableLocation = FactoryKey(offer.id);
        accessory->isLocked = true;
        accessory->unlockKey = TextReference::Fixed(std::string("unlocks.swap_shop.") + offer.id);
        auto* data = Assets::Create<SwapshopAccessoryData>(std::string("SwapShopOffer") + offer.name);
        data->AccessoryTemplateData = accessory;
        data->_recipe = CarrotPrice(std::string("SwapShopPrice") + offer.name, offer.carrots,
                                    Assets::Find<ActorTemplate>(std::string(offer.kind) + "Template"));
        data->_canPlaceOnBottomShelf = offer.bottomShelfToo;
        offers->Add(data);
    }
    // These two have no result, because what they buy is given by the unlock key and type set on
    // the locked objects.
    CarrotPrice(kScarecrowPrice, 8, nullptr);
    CarrotPrice(kTractorTwinPrice, 12, nullptr);
    // Leads from the scene reference's key to the name under which RegisterSwapShopScene registers
    // the builder; both must use the same name.
    Addressables::RegisterScene(kSwapShopScene.runtimeKey, kSwapShopSceneName);
}

void RegisterSwapShopScene() {
    // The body runs when the scene is loaded, not here, so the assets it looks up need to exist
    // only by then.
    Scenes::Register({kSwapShopSceneName, -1, [](Scene) {
                          auto* shop = GameObject::Create("SwapShop")->AddComponent<SwapShopArea>();
                          shop->_rootScene = kSwapShopScene;
                          shop->_actorFactories = Assets::Find<ActorFactoryCollection>("ActorFactories");
                          shop->_dragConfig = DragConfig();
                          shop->_canDragCamera = false;
                          // Both limits are the same point, which leaves the camera no room to
                          // move.
                          shop->_minCameraPosition = {0, kFarmCameraY};
                          shop->_maxCameraPosition = {0, kFarmCameraY};
                          AreaSettings();
                          AreaCamera(Color(0.93f, 0.84f, 0.66f, 1), kFarmCameraY);
                          // The swap question's layer stack.
                          SceneRootUI();
                          BuildSwapShop(shop);
                      }});
}

// The same key leads back: BuildSwapShop binds it to the farm's scene.
void AddSwapShopKey(PlayArea* farm) { AddKey(farm->GetGameObject(), kSwapShopScene); }

} // namespace Farmyard::Content
