// The item things at the farm's left end, played through sessions as a child plays them: the
// stack of apples let go on the farmer goes into his bag; the chick set on the basket goes
// inside it and is kept there by the save, and a tap on the basket in the next run lets it out
// with its id and state.

#include "tests/content/farm_world.h"

#include "actors/drag/hoistel.h"
#include "actors/draggable_2d_object.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/transform.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/inventory/inventory_controller.h"
#include "items/inventory/item.h"
#include "items/inventory/stored_actor_item.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TempFolder;

// These are the ids the save uses, not object names: the slot keys an actor's chunk as "actor:"
// plus the id, while GameObject::Find below takes names such as Chick.
constexpr const char* kChickId = "so:test_area.Chick";
constexpr const char* kStackId = "so:farm.apple_stack";
constexpr const char* kBasketId = "so:farm.chick_basket";

// A missing actor, machine or current state gives an empty string, so a comparison fails with a
// readable mismatch and not a crash.
std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// Joins the messages so that comparing with an empty string both demands no errors and prints the
// ones that came.
std::string Errors(const LogCapture& log) {
    std::string errors;
    for (const LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Error) errors += entry.message + "\n";
    return errors;
}

// Every id the area's chunk of the slot lists, scene and run-time actors alike.
std::vector<std::string> Listed(StorageContainer& slot, const std::string& area) {
    std::vector<std::string> ids;
    std::shared_ptr<StorageChunk> list = slot.GetChunk("area:" + area);
    for (const char* kind : {"scene_actor", "dynamic_actor"})
        for (int n = 0; n < list->GetInt(std::string(kind) + "_count"); ++n)
            ids.push_back(list->GetString(std::string(kind) + "_" + std::to_string(n)));
    return ids;
}

bool Has(const std::vector<std::string>& ids, const std::string& id) {
    for (const std::string& listed : ids)
        if (listed == id) return true;
    return false;
}

// Looks the basket up afresh on each call, so no pointer is carried over from one session to the
// next. Null means there is no basket or it has no StoredActorItem; callers that are not sure of
// it assert first.
StoredActorItem* BasketItem() {
    GameObject* basket = GameObject::Find("ChickBasket");
    return basket ? basket->GetComponentInChildren<StoredActorItem>(true) : nullptr;
}

class FarmItemsTest : public Farmyard::Testing::FarmWorld {};

TEST_F(FarmItemsTest, TheBasketSetOnAThingTakesNothingInside) {
    ASSERT_TRUE(InFarm());
    auto* basket = Find<Draggable2DObject>("ChickBasket");
    // Brought into the view, between the apple and the bucket.
    basket->Draggable()->ImmediatelyUpdatePosition({-0.3f, -3});
    runtime.StepFrames(2);
    // Weak, so that it would test false had the crate been destroyed on being taken into the
    // basket.
    Weak<Base2DActor> crate = Find("Crate");
    Carry(basket, {3, -1.8f});
    // Fatal, since the next line reads the crate's transform.
    ASSERT_TRUE(crate) << "the crate it was set on is not taken inside";
    EXPECT_EQ(basket->GetTransform()->Parent(), crate->GetTransform());
    EXPECT_FALSE(BasketItem()->HasStoredActor());
    EXPECT_EQ(Errors(log), "");
}

TEST_F(FarmItemsTest, ACharacterWithoutABagJustHoldsTheStack) {
    ASSERT_TRUE(InFarm());
    // Held weakly because a stack that is emptied goes away, as the farmer's session below shows;
    // here it has to survive.
    Weak<Draggable2DObject> stack = Find<Draggable2DObject>("AppleStack");
    stack->Draggable()->ImmediatelyUpdatePosition({4.2f, -3});
    runtime.StepFrames(2);
    Base2DActor* vet = Find("vet");
    Carry(stack.Get(), vet->Center());
    ASSERT_TRUE(stack) << "not emptied, so not gone";
    EXPECT_TRUE(stack->GetTransform()->IsChildOf(vet->GetTransform())) << "in the vet's hand";
    // Counts the Item components still under the stack. The three expected here are the same three
    // that end up in the farmer's bag, so one apple handed to the vet would show as 2.
    std::vector<Item*> apples;
    stack->GetGameObject()->GetComponentsInChildren(apples, true);
    EXPECT_EQ(apples.size(), 3u) << "its apples are still in it";
    EXPECT_EQ(Errors(log), "");
}

TEST(FarmItemsSessionTest, TheStackGoesIntoTheFarmersBagAndTheBasketKeepsTheChickUntilATapLetsItOut) {
    TempFolder data("farm_items");
    // Kept outside the block: both later reads of the slot need it to find the area's list.
    std::string area;
    {
        SessionRun run(SeedSession("farm_items.txt"), data);
        run.runtime.StepFrames(1450);
        area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();

        auto* farmer = GameObject::Find("farmer");
        ASSERT_NE(farmer, nullptr);
        const Inventory* bag = farmer->GetComponent<InventoryController>()->GetInventory();
        ASSERT_NE(bag, nullptr);
        const InventorySlot* first = bag->GetSlot(0);
        // Fatal, because with an empty slot the loop below would run over nothing and prove
        // nothing.
        ASSERT_EQ(first->Count(), 3) << "the three apples stacked in one slot of the bag\n" << run.LogText();
        // Stored apples are still live objects: they hang under the farmer and are switched off,
        // so both the parent and the active flag are checked for each entry.
        for (ISlottable* entry : *first) {
            auto* apple = dynamic_cast<Item*>(entry);
            ASSERT_NE(apple, nullptr);
            EXPECT_EQ(apple->GetTransform()->Parent(), farmer->GetTransform()) << "carried by the farmer";
            EXPECT_FALSE(apple->GetGameObject()->ActiveSelf()) << "hidden in the bag";
        }
        // Together with the count of 3 above, this shows that the apples share one slot and do not
        // spill into the next.
        EXPECT_EQ(bag->GetSlot(1)->Count(), 0);
        EXPECT_EQ(GameObject::Find("AppleStack"), nullptr) << "the emptied stack is gone";

        EXPECT_EQ(GameObject::Find("Chick"), nullptr) << "the chick is inside the basket";
        ASSERT_NE(BasketItem(), nullptr);
        EXPECT_TRUE(BasketItem()->HasStoredActor());
        // The slot is read only after this save succeeds, so a failure stops the test before it
        // looks at a slot that was not written.
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(Errors(run.log), "");
    }
    {
        auto slot = Farmyard::Testing::ReadSlot(data);
        const std::vector<std::string> ids = Listed(*slot, area);
        EXPECT_TRUE(Has(ids, kBasketId));
        EXPECT_FALSE(Has(ids, kChickId)) << "no loose chick";
        EXPECT_FALSE(Has(ids, kStackId)) << "the stack went into the bag";
        // The chick's save is nested: the basket's actor chunk holds a chunk for its holding
        // state, and that one holds the stored actor. Asserting HasChunk first keeps the reads
        // below from running on a chunk that is not there.
        std::shared_ptr<StorageChunk> holding = slot->GetChunk(std::string("actor:") + kBasketId)->GetChunk("state:chick_basket.holding");
        ASSERT_TRUE(holding->HasChunk(StoredActorItem::StoredActorKey)) << "the basket's save carries the chick";
        std::shared_ptr<StorageChunk> chick = holding->GetChunk(StoredActorItem::StoredActorKey);
        EXPECT_EQ(chick->GetString("id"), kChickId);
        // The chick keeps its own state inside the basket's save, and the next run is checked
        // against this same value after the tap.
        EXPECT_EQ(chick->GetString("current_state"), "chick.put_down");
    }

    // The next run: the basket still holds the chick; a tap lets it out beside the basket.
    SessionRun next(SeedSession("farm_items_basket.txt"), data);
    // Frame 940 is still before the tap takes effect; the 100 frames stepped further down reach
    // 1040, by which time the chick is out.
    next.runtime.StepFrames(940);
    EXPECT_EQ(GameObject::Find("Chick"), nullptr) << "no chick on the farm while the basket holds it";
    ASSERT_NE(BasketItem(), nullptr);
    EXPECT_TRUE(BasketItem()->HasStoredActor()) << "restored from the slot";
    next.runtime.StepFrames(100);
    auto* farm = FindObjectOfType<PlayArea>();
    // Searched by id in the play area, so a chick made again under a new id would not be found.
    Base2DActor* chick = farm->FindActor(kChickId, true);
    ASSERT_NE(chick, nullptr) << "made again in the area\n" << next.LogText();
    EXPECT_EQ(StateOf(chick), "chick.put_down") << "made again with its state";
    EXPECT_TRUE(chick->GetTransform()->IsChildOf(farm->GetTransform()));
    // Measured from where the basket stands now, so the check on x follows the basket; 0.9 is how
    // far to its right the chick is put.
    const Vector3 basket = GameObject::Find("ChickBasket")->GetTransform()->Position();
    EXPECT_NEAR(chick->GetTransform()->Position().x, basket.x + 0.9f, 0.05f) << "it stands beside the basket";
    EXPECT_NEAR(chick->GetTransform()->Position().y, -3, 0.05f) << "on the ground";
    EXPECT_FALSE(BasketItem()->HasStoredActor()) << "the basket is empty again";
    EXPECT_NE(GameObject::Find("AppleStack"), nullptr) << "the bag is not kept, so the stack lies there again";
    ASSERT_TRUE(next.QuitAndSave());
    EXPECT_EQ(Errors(next.log), "");
    {
        auto slot = Farmyard::Testing::ReadSlot(data);
        EXPECT_TRUE(Has(Listed(*slot, area), kChickId)) << "the chick is the farm's again";
    }
}

// Three runs share one folder: the first puts the chick into the basket, the second lets it out,
// and the third only goes to the farm and looks. A leftover of the first save would show up in the
// third run.
TEST(FarmItemsSessionTest, AChickLetOutOfTheBasketIsNotInsideItAgainInTheRunAfter) {
    TempFolder data("farm_items_after");
    {
        SessionRun run(SeedSession("farm_items.txt"), data);
        run.runtime.StepFrames(1450);
        ASSERT_TRUE(run.QuitAndSave());
    }
    {
        SessionRun run(SeedSession("farm_items_basket.txt"), data);
        // The same 1040 frames as 940 and 100 in the test above, enough for the tap to have let
        // the chick out.
        run.runtime.StepFrames(1040);
        // Without a chick let out here, the last run would have nothing to prove, so this is
        // fatal.
        ASSERT_NE(FindObjectOfType<PlayArea>()->FindActor(kChickId, true), nullptr);
        ASSERT_TRUE(run.QuitAndSave());
    }
    SessionRun last(Farmyard::Testing::kSessionToTheFarm, data);
    last.runtime.StepFrames(900);
    ASSERT_NE(BasketItem(), nullptr);
    EXPECT_FALSE(BasketItem()->HasStoredActor()) << "an earlier save of the basket must not bring the chick back into it";
    // Counting by id catches both ways to go wrong: 0 means that the chick was lost, 2 that a
    // restored one stands beside another with the same id.
    std::vector<Draggable2DObject*> chicks;
    for (Draggable2DObject* thing : FindObjectsOfType<Draggable2DObject>())
        if (thing->ID() == kChickId) chicks.push_back(thing);
    EXPECT_EQ(chicks.size(), 1u);
    EXPECT_EQ(Errors(last.log), "");
}

} // namespace
