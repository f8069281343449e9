// What the farm makes and uses up: the milk bucket carried over the cow milks it, a bottle at
// once and the next only after ten seconds, and a bottle stored counts for the milk task; an apple let go at the farmer's mouth is eaten,
// one given to his hand is kept. A session milks the cow, feeds the farmer and buys an offer in
// the shop after the swap question; the slot holds the milk, no apple, the price paid and the
// bought actor.

#include "tests/content/farm_world.h"

#include "actors/actor_template.h"
#include "actors/drag/hoistel.h"
#include "abilities/interactions/interaction_kinds.h"
#include "actors/characters/draggable_2d_character.h"
#include "content/farm_produce.h"
#include "content/swap_shop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/achievements/inventory_increment_achievement.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

constexpr Vector2 kOverTheCow{-4.4f, -2.4f};
constexpr Vector2 kBucketBack{-2.1f, -2.6f};
// The apple's centre where its origin is in the farmer's face, and where his hand is.
constexpr Vector2 kAtTheFarmersMouth{5, -1.5f};
constexpr Vector2 kAtTheFarmersHand{5.43f, -2.4f};
// Screen pixels of the HUD's inventory button.
constexpr Vector2 kInventoryButton{1220, 52};

std::vector<Base2DActor*> Bottles() {
    std::vector<Base2DActor*> milk;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
        if (actor->Template() == Assets::Find<ActorTemplate>("MilkTemplate")) milk.push_back(actor);
    return milk;
}

int Counted(const char* id) {
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    return mode ? mode->GetInventoryStat(id, 0) : -1;
}

class FarmProduceTest : public FarmWorld {
protected:
    FarmProduceTest() { EXPECT_TRUE(InFarm()); }

    // The mouse picks `actor` up by its centre and carries it to `to` over a third of a second,
    // still holding it.
    void PickUpAndCarry(Base2DActor* actor, Vector2 to) {
        const Vector2 from = actor->Center();
        InputInjector::MouseMove(Screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, Screen(from));
        runtime.Step();
        for (int i = 1; i <= 20; ++i) {
            InputInjector::MouseMove(Screen(Vector2::Lerp(from, to, i / 20.0f)));
            runtime.Step();
        }
    }
};

TEST_F(FarmProduceTest, TheBucketOverTheCowMilksItAgainOnlyAfterTheCooldown) {
    Base2DActor* bucket = Find("MilkBucket");
    EXPECT_NEAR(bucket->GetTransform()->Position().x, Farmyard::Content::kFarmMilkBucketX, 0.01f);
    ASSERT_TRUE(Bottles().empty());
    PickUpAndCarry(bucket, kOverTheCow);
    runtime.StepFrames(2);
    ASSERT_EQ(Bottles().size(), 1u) << "milk at once";
    runtime.StepSeconds(Farmyard::Content::kMilkCooldownSeconds - 2);
    EXPECT_EQ(Bottles().size(), 1u) << "still waiting";
    runtime.StepSeconds(2.1);
    EXPECT_EQ(Bottles().size(), 2u) << "the cooldown passed";
    // Carried away from the cow, the bucket makes nothing.
    for (int i = 1; i <= 20; ++i) {
        InputInjector::MouseMove(Screen(Vector2::Lerp(kOverTheCow, kBucketBack, i / 20.0f)));
        runtime.Step();
    }
    runtime.StepSeconds(Farmyard::Content::kMilkCooldownSeconds + 1);
    InputInjector::MouseUp(0, Screen(kBucketBack));
    runtime.StepSeconds(2);
    EXPECT_EQ(Bottles().size(), 2u);

    auto* farm = Find<PlayArea>("Farm");
    for (Base2DActor* milk : Bottles()) {
        EXPECT_EQ(farm->FindActor(milk->ID(), true), milk) << "the area saves it";
        EXPECT_NEAR(milk->GetTransform()->Position().x, -4.4f, 0.61f) << "beside the cow";
        EXPECT_NEAR(milk->GetTransform()->Position().y, -3, 0.05f) << "on the ground";
    }
    // Let go on the inventory button, a bottle counts as milk, and the milk task takes a step. The
    // bottle lies before the cow: the touch takes it, drawn in front, not the cow behind it.
    auto* task = FindObjectOfType<InventoryIncrementAchievement>();
    ASSERT_NE(task, nullptr) << "today's five hold the milk task";
    const int steps = task->GetCurrentCount();
    const Vector2 bottle = Screen(Bottles().front()->Center());
    InputInjector::MouseMove(bottle);
    runtime.Step();
    InputInjector::MouseDown(0, bottle);
    runtime.Step();
    for (int i = 1; i <= 30; ++i) {
        InputInjector::MouseMove(Vector2::Lerp(bottle, kInventoryButton, i / 30.0f));
        runtime.Step();
    }
    InputInjector::MouseUp(0, kInventoryButton);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(Bottles().size(), 1u);
    EXPECT_EQ(Counted("milk"), 1);
    EXPECT_EQ(task->GetCurrentCount(), steps + 1);

    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmProduceTest, AnAppleAtTheFarmersMouthIsEatenAPearOrOneInHisHandIsKept) {
    auto* farmer = Find<Draggable2DCharacter>("farmer");
    const int apples = Counted("apple");
    Weak<Base2DActor> eaten = Find("Apple");
    Carry(eaten.Get(), kAtTheFarmersMouth);
    EXPECT_FALSE(eaten) << "eaten";
    EXPECT_EQ(farmer->HeldObjectLeft(), nullptr);
    EXPECT_EQ(farmer->HeldObjectRight(), nullptr);
    EXPECT_EQ(Counted("apple"), apples) << "eating counts nothing";

    // Food the farmer does not want stays, even at his mouth.
    Weak<Base2DActor> pear = Find("Pear");
    Farmyard::Content::MakeEdible(pear.Get());
    // Made after the pear, so listed by hand.
    pear->AddInteraction(pear->GetComponent<AbilityInteraction>());
    Carry(pear.Get(), kAtTheFarmersMouth);
    EXPECT_TRUE(pear) << "not eaten";

    Weak<Base2DActor> kept = Find("TableApple");
    Carry(kept.Get(), kAtTheFarmersHand);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(farmer->HeldObjectLeft() == kept.Get() || farmer->HeldObjectRight() == kept.Get());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Every id an area's list names.
std::vector<std::string> Listed(const StorageChunk& list) {
    std::vector<std::string> ids;
    for (int n = 0; n < list.GetInt("scene_actor_count"); ++n) ids.push_back(list.GetString("scene_actor_" + std::to_string(n)));
    for (int n = 0; n < list.GetInt("dynamic_actor_count"); ++n) ids.push_back(list.GetString("actor_" + std::to_string(n)));
    return ids;
}

// The factory keys of what an area's list names, by id.
std::vector<std::pair<std::string, std::string>> Kinds(StorageContainer& slot, const std::string& area) {
    std::vector<std::pair<std::string, std::string>> kinds;
    const auto list = slot.GetChunk("area:" + area);
    if (!list) return kinds;
    for (const std::string& id : Listed(*list)) {
        const auto chunk = slot.GetChunk("actor:" + id);
        kinds.emplace_back(id, chunk ? chunk->GetString("factory_key") : std::string());
    }
    return kinds;
}

TEST(FarmProduceSessionTest, TheSlotHoldsTheMilkNoAppleThePricePaidAndTheBoughtPear) {
    Farmyard::Testing::TempFolder data("farm_produce");
    std::string farmArea, shopArea;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("milk_feed_and_buy.txt"), data);
        run.runtime.StepFrames(990);
        EXPECT_EQ(Bottles().size(), 1u) << "the cow was milked once";
        EXPECT_EQ(GameObject::Find("Apple"), nullptr) << "the farmer ate the apple";
        farmArea = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        ASSERT_TRUE(Farmyard::Testing::ArriveIn(run.runtime, Farmyard::Content::kSwapShopSceneName, 480));
        EXPECT_EQ(Counted("carrot"), 3) << "a new game's carrots, the pear's price";
        run.runtime.StepFrames(1600 - static_cast<int>(Time::FrameCount()));
        shopArea = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    int milk = 0;
    bool bucketKept = false;
    for (const auto& [id, key] : Kinds(*slot, farmArea)) {
        EXPECT_NE(id, "so:test_area.Apple");
        if (key == "actors/farm.milk") ++milk;
        if (id == "so:farm.milk_bucket") bucketKept = true;
    }
    EXPECT_EQ(milk, 1);
    EXPECT_TRUE(bucketKept) << "the bucket the child carried is kept where it was left";
    EXPECT_EQ(slot->GetChunk("__game_mode")->GetInt("carrot"), 0) << "the price was paid";
    int bought = 0;
    for (const auto& [id, key] : Kinds(*slot, shopArea))
        if (id.rfind("storebought:", 0) == 0 && key == "actors/test_area.Pear") ++bought;
    EXPECT_EQ(bought, 1);
}

} // namespace
