// A whole actor of the farm stored inside an item and made again through the farm's own actor
// factories, with its id, kind and state; what the item's own save carries of it.

#include "tests/content/farm_world.h"

#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/inventory/draggable_item.h"
#include "items/inventory/stored_actor_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;
using Farmyard::Testing::FarmWorld;

// Gives an empty string if the actor, its state machine or its current state is missing, so a
// comparison with a state id fails instead of crashing.
std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// Starts each test on the farm with one empty basket under the play area. Storing, saving, loading
// and making actors all return promises that need frames to finish, so the tests pass each one to
// Settle before relying on its result.
class FarmStoredActorTest : public FarmWorld {
protected:
    // EXPECT rather than ASSERT, because ASSERT returns from the function and GoogleTest does not
    // allow that in a constructor.
    FarmStoredActorTest() {
        EXPECT_TRUE(InFarm());
        area = FindObjectOfType<PlayArea>();
        basket = MakeBasket();
    }
    template <typename T = StoredActorItem> T* MakeBasket() {
        BuildScope building;
        // The kind is created on the first call and found by name afterwards, so a basket and the
        // fresh one that loads its save share one template.
        auto* kind = Assets::Find<ItemTemplate>("Basket");
        if (!kind) kind = Assets::Create<ItemTemplate>("Basket");
        auto* item = GameObject::Create("Basket", area->GetTransform())->AddComponent<T>();
        item->_template = kind;
        item->_actorFactories = Assets::Find<ActorFactoryCollection>("ActorFactories");
        return item;
    }
    // Steps until the promise is no longer pending, for at most 120 frames. Settled does not mean
    // resolved, so callers that need the value check IsResolved. The ASSERT here leaves only this
    // helper; the test itself goes on.
    template <typename T> void Settle(const Promise<T>& promise) {
        for (int i = 0; i < 120 && promise.IsPending(); ++i) runtime.Step();
        ASSERT_FALSE(promise.IsPending());
    }

    PlayArea* area = nullptr;
    StoredActorItem* basket = nullptr;
};

TEST_F(FarmStoredActorTest, ABucketStoredInABasketIsMadeAgainWithItsIdAndState) {
    // A weak handle, so that the test can see the bucket being destroyed.
    Weak<Draggable2DObject> bucket = Find<Draggable2DObject>("Bucket");
    Carry(bucket.Get(), {-0.5f, -2.6f});
    ASSERT_EQ(StateOf(bucket.Get()), "bucket.put_down");
    // Copied now, because the bucket is gone by the time the id is compared.
    const std::string id = bucket->ID();

    Promise<void> stored = basket->StoreActor(bucket.Get(), true);
    Settle(stored);
    // One more frame for the destruction to take effect after the promise has settled.
    runtime.Step();
    EXPECT_FALSE(bucket) << "destroyed once its save resolved";
    ASSERT_TRUE(basket->HasStoredActor());

    // The basket's own save carries the bucket to a fresh basket.
    auto saved = std::make_shared<StorageContainer>();
    Promise<void> written = basket->Save(saved->GetChunk("basket"), basket, {});
    Settle(written);
    StoredActorItem* fresh = MakeBasket();
    Promise<void> read = fresh->Load(saved->GetChunk("basket"), fresh, {});
    Settle(read);

    Promise<Base2DActor*> made = fresh->CreateStoredActor(area->GetTransform());
    Settle(made);
    // The value is read only from a resolved promise; otherwise null makes the next ASSERT stop
    // the test.
    Base2DActor* again = made.IsResolved() ? made.Value() : nullptr;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ID(), id);
    EXPECT_EQ(again->Template(), Assets::Find<ActorTemplate>("BucketTemplate"));
    EXPECT_EQ(StateOf(again), "bucket.put_down");
    EXPECT_EQ(area->FindActor(id, true), again) << "in the area, so that its next save keeps it";
    // Collects the messages instead of counting them, so a failure prints what went wrong.
    std::string errors;
    for (const LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Error) errors += entry.message + "\n";
    EXPECT_EQ(errors, "");
}

TEST_F(FarmStoredActorTest, AnActorThatCannotBeStoredKeepsWhatWasStoredAndAnIdInUseIsNotTaken) {
    Weak<Draggable2DObject> chick = Find<Draggable2DObject>("Chick");
    Promise<void> stored = basket->StoreActor(chick.Get(), false);
    Settle(stored);
    ASSERT_TRUE(chick) << "kept: not asked to destroy it";
    ASSERT_TRUE(basket->HasStoredActor());

    // A bare Actor, given no template or factory here. Storing it must fail with an error in the
    // log and leave the chick in the basket.
    auto* plain = GameObject::Create("Plain")->AddComponent<Actor>();
    Promise<void> refused = basket->StoreActor(plain, true);
    Settle(refused);
    EXPECT_TRUE(basket->HasStoredActor()) << "the chick stored before is still there";
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);

    // The chick is still on the farm: the copy made of it keeps an id of its own.
    Promise<Base2DActor*> made = basket->CreateStoredActor(area->GetTransform());
    Settle(made);
    ASSERT_TRUE(made.IsResolved());
    ASSERT_NE(made.Value(), nullptr);
    // Unlike the bucket, which was destroyed and got its id back, the original chick still holds
    // its id, so the copy needs another.
    EXPECT_NE(made.Value()->ID(), chick->ID());
}

TEST_F(FarmStoredActorTest, ASaveAfterTheActorWasTakenOutLeavesNoActorInTheSameChunk) {
    Promise<void> stored = basket->StoreActor(Find<Draggable2DObject>("Bucket"), true);
    Settle(stored);
    auto saved = std::make_shared<StorageContainer>();
    Promise<void> first = basket->Save(saved->GetChunk("basket"), basket, {});
    Settle(first);
    // Shows that the first save did write the actor. Without this the last check could pass on a
    // chunk that never held one.
    ASSERT_TRUE(saved->GetChunk("basket")->HasChunk(StoredActorItem::StoredActorKey));

    // Made again and cleared, then saved over the same chunk, as a slot is saved over.
    Promise<Base2DActor*> made = basket->CreateStoredActor(area->GetTransform());
    Settle(made);
    basket->ClearStoredActor();
    // Same container and same key: an actor chunk left behind by the first save would be loaded by
    // the fresh basket and bring back a second bucket.
    Promise<void> second = basket->Save(saved->GetChunk("basket"), basket, {});
    Settle(second);

    StoredActorItem* fresh = MakeBasket();
    Promise<void> read = fresh->Load(saved->GetChunk("basket"), fresh, {});
    Settle(read);
    EXPECT_FALSE(fresh->HasStoredActor()) << "the bucket is on the farm, not in the basket";
}

TEST_F(FarmStoredActorTest, ADraggableItemsSaveKeepsItsPlaceButNotTheActor) {
    auto* tray = MakeBasket<DraggableItem>();
    tray->GetTransform()->SetPosition({2, -3, 0});
    Promise<void> stored = tray->StoreActor(Find<Draggable2DObject>("Chick"), false);
    Settle(stored);
    // The tray does hold the chick, so the key's absence below comes from how the tray saves and
    // not from an empty tray.
    ASSERT_TRUE(tray->HasStoredActor());
    auto saved = std::make_shared<StorageContainer>();
    Promise<void> written = tray->Save(saved->GetChunk("tray"), tray, {});
    Settle(written);
    EXPECT_FALSE(saved->GetChunk("tray")->HasChunk(StoredActorItem::StoredActorKey));

    auto* fresh = MakeBasket<DraggableItem>();
    Promise<void> read = fresh->Load(saved->GetChunk("tray"), fresh, {});
    Settle(read);
    EXPECT_FALSE(fresh->HasStoredActor());
    // The test never positions the fresh tray, so the 2 has to come from the saved chunk.
    EXPECT_FLOAT_EQ(fresh->GetTransform()->Position().x, 2);
}

} // namespace
