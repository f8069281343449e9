// The swap shop on the farm's game mode: offers placed on shelf displays, a display's copy, price
// and pulse, handing an offer out, and locked objects stood on holders.

#include "tests/content/farm_world.h"

#include "actors/accessories/accessory_template.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/static_2d_object.h"
#include "content/actor_building.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/game_modes/game_mode_collection.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/save/unlock_utils.h"
#include "items/recipes/counter_recipe.h"
#include "items/swap_shop/swap_shop_area.h"
#include "items/swap_shop/swap_shop_area_addon.h"
#include "items/swap_shop/swap_shop_locked_object.h"
#include "items/swap_shop/swapshop_display.h"
#include "items/swap_shop/swapshop_item_data.h"
#include "items/swap_shop/swapshop_item_data_collection.h"
#include "ui/effects/pulse_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// An offer whose shown copy is an apple made at once, nothing, or not made yet.
class TestOffer : public AssetType<TestOffer, SwapshopItemData> {
public:
    // Pending is the default and leaves the promise unsettled, which is enough for tests that only
    // ask which offer a display holds. Tests that look at the copy itself have to choose one of
    // the other two.
    enum class Copy { Pending, Apple, Nothing };
    Copy copy = Copy::Pending;
    // Left empty by most tests; the offer then has no base item and no item key to look up.
    // Assigning an item ties the offer to that item's unlock state.
    Weak<BaseItemData> item;

    std::string UnlockKey() const override { return item ? item->unlockKey.Value() : std::string(); }
    BaseItemData* baseItemData() const override { return item.Get(); }
    // The promise for Apple and Nothing is settled before it is returned, so callers see the
    // outcome without running a frame. The copy is put at the parent's position but not attached
    // to it, so a test that finds it under the holding position has checked the display's own
    // work.
    Promise<Base2DActor*> SpawnRepresentativeActor(AddressableActorFactory*, Transform* parent) override {
        Promise<Base2DActor*> made;
        // Nothing succeeds with a null actor instead of rejecting, so the display has to notice
        // the missing copy by itself.
        if (copy == Copy::Nothing) made.Resolve(nullptr);
        if (copy == Copy::Apple) {
            BuildScope building;
            const Vector3 at = parent ? parent->Position() : Vector3{0, 0, 0};
            made.Resolve(Instantiate(Assets::Find<ObjectTemplate>("Apple"), at, Quaternion::Identity())->GetComponent<Base2DActor>());
        }
        return made;
    }
    // Resolves with an empty list, because tests with this offer never look at purchased actors;
    // those are tested with SwapshopAccessoryData further down.
    Promise<std::vector<Base2DActor*>> SpawnPurchasedActors(AddressableActorFactory*, Transform*) override {
        Promise<std::vector<Base2DActor*>> none;
        none.Resolve({});
        return none;
    }
};

class SwapShopTest : public FarmWorld {
protected:
    // The world has to be in the farm before the area and the game mode are looked up. The checks
    // are EXPECT because a fatal gtest assertion returns from its function and can't be used in a
    // constructor.
    SwapShopTest() {
        EXPECT_TRUE(InFarm());
        farm = Find<PlayArea>("Farm");
        // The tests need the inventory and stat calls of BaseGameMode; the cast gives null if the
        // current mode is of another type.
        mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
        carrot = Assets::Find<ActorTemplate>("Carrot");
        // The price icons compare against it.
        EXPECT_NE(carrot->previewSprite.Get(), nullptr);
    }

    // A shelf slot at world (x, 0) with its holding position, pulse, icon and texts.
    SwapshopDisplay* Display(const std::string& name, bool bottom, float x = 0) {
        BuildScope building;
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition({x, 0, 0});
        GameObject* holding = GameObject::Create("Holding", object->GetTransform());
        auto* display = object->AddComponent<SwapshopDisplay>();
        display->_areas = farm->_collection;
        display->IsBottomShelf = bottom;
        display->SpawnedItemHoldingPosition = holding->GetTransform();
        // The pulse sits on the holding object, so it scales the held copy along with it, while
        // the icon and the texts hang off the display object and keep their size.
        display->PulseScale = holding->AddComponent<UI::PulseScale>();
        // Switched off so that a pulse seen in a test comes from the display's comparison of price
        // and stock, not from the component starting up.
        display->PulseScale->PulseOnStart = false;
        display->ProduceCostSprite = GameObject::Create("Icon", object->GetTransform())->AddComponent<SpriteRenderer>();
        display->ProduceCostXText = GameObject::Create("X", object->GetTransform())->AddComponent<Text>();
        display->ProduceCostNumeric = GameObject::Create("Count", object->GetTransform())->AddComponent<Text>();
        return display;
    }
    // Builds a recipe with one ingredient. The result stays null unless a test needs the offer
    // matched against an actor that already stands in the area.
    CounterRecipe* Price(ActorTemplate* ingredient, int count, ActorTemplate* result = nullptr) {
        auto* recipe = Assets::Create<CounterRecipe>("Price");
        recipe->_ingredients = {{ingredient, {}, count}};
        recipe->_resultTemplate = result;
        return recipe;
    }
    // The flag is stored inverted: choosy means the offer may not go on a bottom shelf in the
    // first pass. The price of three carrots is a default that tests overwrite when the amount
    // matters.
    TestOffer* Offer(const std::string& name, bool choosy = false, TestOffer::Copy copy = TestOffer::Copy::Pending) {
        auto* offer = Assets::Create<TestOffer>(name);
        offer->_recipe = Price(carrot, 3);
        offer->_canPlaceOnBottomShelf = !choosy;
        offer->copy = copy;
        return offer;
    }
    // A kind with an inventory id the game mode does not count.
    static ActorTemplate* Uncounted() {
        auto* straw = Assets::Create<ActorTemplate>("Straw");
        straw->inventoryID = std::string("straw");
        return straw;
    }
    // An empty display reads "-", so the expected tables can name empty slots and a failed
    // comparison prints names instead of pointers.
    static std::string Held(const SwapshopDisplay* display) {
        return display->HeldItemData() ? display->HeldItemData()->GetName() : "-";
    }

    // The constructor fills these three once, and the test bodies and the derived fixture read
    // them from there.
    PlayArea* farm = nullptr;
    BaseGameMode* mode = nullptr;
    ActorTemplate* carrot = nullptr;
};

TEST_F(SwapShopTest, OffersOnSaleFillTheDisplaysChoosyOnesFirst) {
    ActorTemplate* cow = Assets::Find<ActorTemplate>("CowTemplate");
    // With a missing template, Price would get a null result, just like an ordinary offer. The
    // "cow" offer would then take the display and the case would fail for a misleading reason, so
    // the test stops here.
    ASSERT_NE(cow, nullptr);
    auto* bought = Assets::Create<BaseItemData>("BoughtHat");
    bought->isLocked = true;
    bought->unlockKey = TextReference::Fixed("shoptest.bought_hat");
    // Unlocking once ahead of the loop is enough, since just the offer named "unlocked" is given
    // this item.
    UnlockUtils::SetUnlocked("shoptest.bought_hat");
    const struct {
        const char* name;
        // True is a bottom shelf, and the position in the list is the display's index. In the
        // first case choosy passes over display 0 and takes display 1, plain gets display 0, and
        // display 2 stays empty.
        std::vector<bool> bottomShelves;
        // Offer names; "choosy" ones stay off bottom shelves, "unlocked" is bought, "cow" stands
        // in the area already.
        std::vector<const char*> offers;
        // One entry for each display, in the same order as bottomShelves.
        std::vector<const char*> held;
        int shortageWarnings;
    } cases[] = {
        {"choosy offer placed first, on the top shelf", {true, false, true}, {"plain", "choosy"}, {"plain", "choosy", "-"}, 0},
        {"choosy offer on a bottom shelf in the second pass", {true, true}, {"choosy", "plain"}, {"plain", "choosy"}, 0},
        // First pass: choosy waits, plain takes the shelf, "late" meets the shortage; second
        // pass: choosy meets it again.
        {"more offers than displays", {true}, {"choosy", "plain", "late"}, {"plain"}, 2},
        {"an unlocked offer is never placed", {false, false}, {"unlocked", "plain"}, {"plain", "-"}, 0},
        {"an offer whose result stands in the area is never placed", {false}, {"cow", "plain"}, {"plain"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The warning count at the end of the loop body has to belong to this case alone.
        log.Clear();
        auto* addon = GameObject::Create("Shop")->AddComponent<SwapShopAreaAddon>();
        addon->_areas = farm->_collection;
        addon->inventory = mode->InventoryTemplate();
        auto* offers = Assets::Create<SwapshopItemDataCollection>("Offers");
        for (const char* name : c.offers) {
            TestOffer* offer = Offer(name, std::string(name) == "choosy");
            if (std::string(name) == "unlocked") offer->item = bought;
            // The price is the same as for the other offers; what keeps this one off the display
            // is its result.
            if (std::string(name) == "cow") offer->_recipe = Price(carrot, 3, cow);
            offers->Add(offer);
        }
        addon->swapshopItems = offers;
        std::vector<SwapshopDisplay*> displays;
        for (bool bottom : c.bottomShelves) displays.push_back(Display("Display", bottom));
        for (SwapshopDisplay* display : displays) addon->swapshopDisplays.emplace_back(display);
        // Offers, displays, area and inventory must all be set by now, because this call does the
        // placing and a repeat of it places nothing more.
        addon->OnAreaLoaded();
        // A second load-finished call of the same visit changes nothing.
        displays.front()->RelinquishItem();
        // The emptied display works as a probe: if the offers were placed again, display 0 would
        // be filled and no longer read "-". A second round would also raise the number of shortage
        // warnings checked below.
        addon->OnAreaLoaded();
        EXPECT_EQ(Held(displays.front()), "-");
        // Starts at 1 because display 0 was emptied on purpose above.
        for (std::size_t i = 1; i < displays.size(); ++i) EXPECT_EQ(Held(displays[i]), c.held[i]) << "display " << i;
        EXPECT_EQ(log.Count("Ran out of displays to put Swapshop items on"), c.shortageWarnings);
    }
}

TEST_F(SwapShopTest, ADisplayHoldsAnUnsavedCopyShowsItsPriceAndPulsesWhileItCanBePaid) {
    SwapshopDisplay* display = Display("Display", false, 2);
    TestOffer* offer = Offer("apple offer", false, TestOffer::Copy::Apple);
    // Five differs from the default of three, so the "5" expected below can only come from this
    // recipe.
    offer->_recipe = Price(carrot, 5);
    Promise<void> shown = display->SpawnAndHoldSwapshopItem(offer, mode->InventoryTemplate());
    // The offer's copy is made at once, so the whole showing finishes inside the call and needs no
    // frame. Streaming the error tells why a rejected promise failed.
    ASSERT_TRUE(shown.IsResolved()) << shown.Error();

    Base2DActor* copy = display->HeldItemActor();
    ASSERT_NE(copy, nullptr);
    // rfind with position 0 matches at the very start or not at all, so this tests the prefix and
    // leaves the rest of the id open. A copy on show carries another prefix than a handed-out
    // actor, which gets "storebought:".
    EXPECT_EQ(copy->ID().rfind("storenotbought:", 0), 0u) << copy->ID();
    EXPECT_EQ(copy->GetTransform()->Parent(), display->SpawnedItemHoldingPosition.Get());
    EXPECT_TRUE(copy->Draggable()->isStationery);
    EXPECT_EQ(display->ProduceCostNumeric->GetText(), "5");
    EXPECT_EQ(display->ProduceCostSprite->GetSprite(), carrot->previewSprite.Get());
    EXPECT_TRUE(display->ProduceCostXText->GetGameObject()->ActiveSelf());

    UI::PulseScale* pulse = display->PulseScale.Get();
    // The price is 5, so the counts go from one short to exactly enough and back. That covers the
    // pulse starting at equality, not just above it, and stopping again once the carrots are gone.
    for (int carrots : {4, 5, 4}) {
        SCOPED_TRACE(carrots);
        mode->SetInventoryStat("carrot", carrots, false);
        // The pulse is read after a step, which gives the display a frame to react to the new
        // count.
        runtime.Step();
        EXPECT_EQ(pulse->IsPulsing(), carrots >= 5);
    }
    // The pulse has just been stopped while running; the scale must return to one, or the copy
    // would stay at whatever size the pulse had reached.
    EXPECT_EQ(display->SpawnedItemHoldingPosition->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(SwapShopTest, ADisplayRefusesWhatItCannotShow) {
    ActorTemplate* straw = Uncounted();
    const struct {
        const char* name;
        TestOffer::Copy copy;
        // The first row has a null ingredient as well as no copy, yet it expects the message about
        // the copy: a missing copy is reported ahead of trouble with the price.
        std::vector<CounterRecipe::Ingredient> price;
        // Only the start of the message is compared, since the last one goes on with a name after
        // this text.
        const char* error;
    } cases[] = {
        {"no copy made", TestOffer::Copy::Nothing, {{nullptr, {}, 1}}, "[SwapshopDisplay] Unable to spawn swapshop display item."},
        {"no ingredients", TestOffer::Copy::Apple, {}, "[SwapshopDisplay] Recipe had no ingredients."},
        {"an ingredient not counted", TestOffer::Copy::Apple, {{straw, {}, 1}},
         "[SwapshopDisplay] Unable to find a stat with the name "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwapshopDisplay* display = Display("Display", false);
        TestOffer* offer = Offer("offer", false, c.copy);
        offer->_recipe->_ingredients = c.price;
        Promise<void> shown = display->SpawnAndHoldSwapshopItem(offer, mode->InventoryTemplate());
        ASSERT_TRUE(shown.IsRejected());
        EXPECT_EQ(shown.Error().rfind(c.error, 0), 0u) << shown.Error();
        // A rejection doesn't empty the display: it still names the offer, while the price text is
        // hidden.
        EXPECT_EQ(display->HeldItemData(), offer);
        EXPECT_FALSE(display->ProduceCostNumeric->GetGameObject()->ActiveSelf());
    }
}

TEST_F(SwapShopTest, AHandedOutOfferIsABoughtActorOfTheAreaAndTheDisplayEmptiesAtOnce) {
    SwapshopDisplay* display = Display("Display", false, 2);
    TestOffer* offer = Offer("apple offer", false, TestOffer::Copy::Apple);
    ASSERT_TRUE(display->SpawnAndHoldSwapshopItem(offer, mode->InventoryTemplate()).IsResolved());
    // Held weakly, so that the test can see whether the actor still exists after the display has
    // let go of it.
    Weak<Base2DActor> copy = display->HeldItemActor();
    // Changed after the copy is on show, so it affects just the fresh copy that RelinquishItem
    // asks for. That copy never arrives here, which proves that the display empties without
    // waiting for it.
    offer->copy = TestOffer::Copy::Pending;
    display->RelinquishItem();
    EXPECT_EQ(display->HeldItemData(), nullptr);
    EXPECT_EQ(display->HeldItemActor(), nullptr);
    EXPECT_FALSE(display->ProduceCostSprite->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(display->ProduceCostNumeric->GetGameObject()->ActiveSelf());
    // The old copy must outlive the wait, because it is what gets handed out if no fresh one can
    // be made.
    EXPECT_TRUE(copy);

    // The fresh copy that arrives, and, when none can be made, the copy on show itself.
    for (TestOffer::Copy made : {TestOffer::Copy::Apple, TestOffer::Copy::Nothing}) {
        SCOPED_TRACE(made == TestOffer::Copy::Apple ? "fresh copy" : "no fresh copy");
        // The display needs a real copy to show in both rounds; the outcome under test is set
        // afterwards, just before the hand-out.
        offer->copy = TestOffer::Copy::Apple;
        ASSERT_TRUE(display->SpawnAndHoldSwapshopItem(offer, mode->InventoryTemplate()).IsResolved());
        Weak<Base2DActor> shown = display->HeldItemActor();
        offer->copy = made;
        // Counted while the copy is already on show. In the second round that same actor is the
        // one added, so a copy on display isn't listed among the area's actors until it is handed
        // out.
        const std::size_t before = farm->Actors().size();
        display->RelinquishItem();
        // Gives the hand-over, and the removal of a copy that was replaced, time to finish before
        // the actors are looked at.
        runtime.StepSeconds(1);
        EXPECT_EQ(farm->Actors().size(), before + 1);
        Base2DActor* boughtActor = farm->Actors().back().Get();
        ASSERT_NE(boughtActor, nullptr);
        EXPECT_EQ(boughtActor->ID().rfind("storebought:", 0), 0u) << boughtActor->ID();
        // A fresh copy replaces the shown one, which is then destroyed. With no fresh copy the
        // shown one lives on as the bought actor.
        EXPECT_EQ(static_cast<bool>(shown), made == TestOffer::Copy::Nothing);
    }
}

TEST_F(SwapShopTest, PurchasedActorsLandAtTheirOffsetsAndFailuresStillSettle) {
    auto* hat = Assets::Create<AccessoryTemplate>("ShopHat");
    auto* offer = Assets::Create<SwapshopAccessoryData>("ShopHatOffer");
    offer->AccessoryTemplateData = hat;
    AddressableActorFactory* factory = FindObjectsOfType<AddressableActorFactory>().front();
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({3, 1, 0});
    const std::string apple = Farmyard::Content::FactoryKey("test_area.Apple");
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::vector<Vector3> offsets;
        // Expected x of each actor made, with the parent at x = 3. Offsets 1 and -1 give 4 and 2;
        // a key without an offset stays at 3; a key that makes nothing adds no entry, so its
        // offset of 2 goes unused.
        std::vector<float> xs;
        int errors;
    } cases[] = {
        {"one offset each", {apple, apple}, {{1, 0, 0}, {-1, 0, 0}}, {4, 2}, 0},
        {"fewer offsets than keys", {apple, apple}, {{1, 0, 0}}, {4, 3}, 0},
        {"a key that makes nothing", {apple, "actors/nothing"}, {{1, 0, 0}, {2, 0, 0}}, {4}, 1},
        {"no keys", {}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // One offer serves all cases, so both lists are replaced together each time.
        offer->AddressableLocationOfPurchasedActors = c.keys;
        offer->OffsetsAfterSpawns = c.offsets;
        Promise<std::vector<Base2DActor*>> purchased = offer->SpawnPurchasedActors(factory, parent->GetTransform());
        // Actors come from the world's factory here, not from the instant test offer, so the
        // promise is given a few frames to settle.
        runtime.StepFrames(3);
        // A failing key doesn't reject the promise: the error is logged, the actor is left out and
        // the others are still delivered.
        ASSERT_TRUE(purchased.IsResolved());
        std::vector<float> xs;
        for (Base2DActor* actor : purchased.Value()) xs.push_back(actor->GetTransform()->Position().x);
        // Comparing floats exactly works here because small whole numbers and their sums have
        // exact float values.
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(log.Count("could not spawn purchased actor"), c.errors);
    }
}

// Adds a shop area of its own beside the farm, so the actors being arranged are just those that
// Make puts there.
class LockedObjectTest : public SwapShopTest {
protected:
    LockedObjectTest() {
        BuildScope building;
        holderTag = Tags::Tag::CreateTag("Shop.Holder");
        holderKind = Assets::Create<ActorTemplate>("ShopHolder");
        // The kind and the area share this one tag object, which is how the area tells holders
        // from its other actors. The locked kind is given no tags.
        holderKind->tags = Assets::Create<Tags::TagContainer>("ShopHolderTags", std::vector<Tags::Tag*>{holderTag});
        lockedKind = Assets::Create<ActorTemplate>("ShopLocked");
        shop = GameObject::Create("SwapShop")->AddComponent<SwapShopArea>();
        shop->_shopObjectHolderTag = holderTag;
    }
    // The inner block ends the BuildScope before AddActor, so the area receives an actor that
    // already has its position, id and template. The name doubles as the unique id, so callers
    // must not repeat one.
    template <typename T> T* Make(const std::string& name, ActorTemplate* kind, Vector2 at) {
        T* actor = nullptr;
        {
            BuildScope building;
            GameObject* object = GameObject::Create(name, shop->GetTransform());
            object->GetTransform()->SetPosition({at.x, at.y, 0});
            object->AddComponent<ID::UniqueID>()->SetID(name);
            actor = object->AddComponent<T>();
            actor->_template = kind;
        }
        shop->AddActor(actor);
        return actor;
    }
    SwapShopLockedObject* Locked(const std::string& name, int price = 4, bool unlocked = false) {
        // Starts far from the holders used in the tests, so an object found on a holder must have
        // been moved there.
        auto* locked = Make<SwapShopLockedObject>(name, lockedKind, {-9, -9});
        locked->_recipe = Price(carrot, price);
        locked->_gameModes = mode->Collection();
        // The key is built from the name, so unlocking one object leaves the others locked.
        locked->_unlockKey = "shoptest." + name;
        if (unlocked) UnlockUtils::SetUnlocked("shoptest." + name);
        BuildScope building;
        locked->_ingredientCountText = GameObject::Create("Count", locked->GetTransform())->AddComponent<Text>();
        locked->_ingredientSpriteRenderer = GameObject::Create("Icon", locked->GetTransform())->AddComponent<SpriteRenderer>();
        return locked;
    }

    Tags::Tag* holderTag = nullptr;
    ActorTemplate* holderKind = nullptr;
    ActorTemplate* lockedKind = nullptr;
    SwapShopArea* shop = nullptr;
};

TEST_F(LockedObjectTest, LockedObjectsStandOnHoldersFromTheHighestRowAndTheLeft) {
    const struct {
        const char* name;
        // In the order they are registered. In the first case (1, 1) comes first for its higher
        // row, then (0, 0) and (2, 0) from left to right along the lower one.
        std::vector<Vector2> holders;
        std::vector<bool> unlocked;
        // Where each locked object stands; none: hidden.
        std::vector<std::optional<Vector2>> stands;
    } cases[] = {
        {"a higher row first, then left before right", {{2, 0}, {0, 0}, {1, 1}}, {false, false, false},
         {Vector2{1, 1}, Vector2{0, 0}, Vector2{2, 0}}},
        {"an unlocked object is hidden", {{0, 0}, {2, 0}}, {true, false, false}, {std::nullopt, Vector2{0, 0}, Vector2{2, 0}}},
        {"more objects than holders", {{0, 0}}, {false, false, false}, {Vector2{0, 0}, std::nullopt, std::nullopt}},
        // Closer than 0.01 counts as one row and one column, whatever the order of comparison;
        // such holders are used in registry order.
        {"holders nearly level", {{0.012f, 0}, {0.006f, 0.004f}, {0, 0}}, {false, false, false},
         {Vector2{0, 0}, Vector2{0.012f, 0}, Vector2{0.006f, 0.004f}}},
    };
    // Numbers the cases so that ids and unlock keys stay distinct. The second case unlocks
    // "1.locked0"; without the prefix, the first object of each later case would count as unlocked
    // too and be hidden.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::to_string(run++) + ".";
        std::vector<Base2DActor*> holders;
        for (std::size_t i = 0; i < c.holders.size(); ++i)
            holders.push_back(Make<Static2DObject>(prefix + "holder" + std::to_string(i), holderKind, c.holders[i]));
        std::vector<SwapShopLockedObject*> locked;
        for (std::size_t i = 0; i < c.unlocked.size(); ++i) locked.push_back(Locked(prefix + "locked" + std::to_string(i), 4, c.unlocked[i]));
        // In the nearly level case (0.006, 0.004) ties with both other holders, though those are
        // 0.012 apart. So (0, 0) goes first, being left of (0.012, 0), and the two that remain tie
        // and keep their registry order.
        shop->OnAreaLoadFinished();
        for (std::size_t i = 0; i < locked.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(locked[i]->GetGameObject()->ActiveSelf(), c.stands[i].has_value());
            if (!c.stands[i]) continue;
            const Vector3 at = locked[i]->GetTransform()->Position();
            // The tolerance is far smaller than the 0.004 to 0.012 between the nearly level
            // holders, so the check can still tell them apart.
            EXPECT_NEAR(at.x, c.stands[i]->x, 1e-5);
            EXPECT_NEAR(at.y, c.stands[i]->y, 1e-5);
            EXPECT_EQ(locked[i]->_ingredientCountText->GetText(), "x4");
        }
        // Counts the entries without a place, so the size minus this number is how many objects
        // stand. With three objects and one holder that is 3 - 2 = 1.
        const std::size_t used = static_cast<std::size_t>(std::count(c.stands.begin(), c.stands.end(), std::nullopt));
        int hiddenHolders = 0;
        for (Base2DActor* holder : holders) hiddenHolders += holder->GetGameObject()->ActiveSelf() ? 0 : 1;
        // A holder is hidden once an object stands on it, so there must be as many hidden holders
        // as standing objects; spare holders stay visible.
        EXPECT_EQ(hiddenHolders, static_cast<int>(std::min(holders.size(), c.stands.size() - used)));
        // The next case's objects are placed alone.
        for (SwapShopLockedObject* object : locked) shop->RemoveActor(object);
        for (Base2DActor* holder : holders) shop->RemoveActor(holder);
    }
}

TEST_F(LockedObjectTest, ThePriceShowsTheCountAndTheIconWhereTheGameModeCountsIt) {
    SwapShopLockedObject* locked = Locked("tractor", 12);
    // UpdateState fills in the price by itself; the area doesn't have to finish loading first.
    locked->UpdateState();
    EXPECT_EQ(locked->_ingredientCountText->GetText(), "x12");
    EXPECT_EQ(locked->_ingredientSpriteRenderer->GetSprite(), carrot->previewSprite.Get());

    // Without a base game mode, or with an ingredient it does not count: the count alone.
    ActorTemplate* straw = Uncounted();
    for (bool noMode : {true, false}) {
        SCOPED_TRACE(noMode ? "no game mode" : "not counted");
        log.Clear();
        SwapShopLockedObject* other = Locked(noMode ? "a" : "b", 7);
        // Cleared by hand so that the null check below doesn't depend on what a new renderer
        // starts with.
        other->_ingredientSpriteRenderer->SetSprite(nullptr);
        if (noMode)
            other->_gameModes = Assets::Create<GameModeCollection>("NoModes");
        else
            other->_recipe = Price(straw, 7);
        other->UpdateState();
        EXPECT_EQ(other->_ingredientCountText->GetText(), "x7");
        EXPECT_EQ(other->_ingredientSpriteRenderer->GetSprite(), nullptr);
        // Each cause has its own message, and one update must log it exactly once.
        EXPECT_EQ(log.Count(noMode ? "[SwapShopLockedObject] no base game mode" : "[SwapShopLockedObject] failed to find inventory item"), 1);
    }
}

} // namespace
