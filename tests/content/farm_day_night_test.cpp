// Day and night on the farm: a tap on the sun lets the night fall (the light and the sky with
// it), and a farm left at night lets it fall again when it is next entered.
#include "abilities/character_abilities/item_pickup_drop_listener.h"
#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/tags/tag_query.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

class FarmDayNightTest : public Farmyard::Testing::FarmWorld {
protected:
    static std::string SkyState() {
        const Actor* sky = GameObject::Find("SunAndMoon")->GetComponent<Actor>();
        const StateMachines::State* current = sky->StateMachine()->CurrentState();
        return current ? current->ID() : std::string();
    }
    static Color LightColor() { return GameObject::Find("GlobalLight")->GetComponent<Light2D>()->color; }
    static bool MoonShown() { return GameObject::Find("sky/moon")->GetComponent<SpriteRenderer>()->IsEnabled(); }
    // The sun sits at the top right of the view.
    void TapTheSky() { Tap({1065, 634}); }
};

TEST_F(FarmDayNightTest, ATapLetsTheNightFallAndAFarmLeftAtNightFallsIntoItAgain) {
    ASSERT_TRUE(InFarm());
    EXPECT_EQ(SkyState(), "sun_and_moon.day");
    TapTheSky();
    EXPECT_EQ(SkyState(), "sun_and_moon.to_night");
    runtime.StepSeconds(2.2);
    EXPECT_EQ(SkyState(), "sun_and_moon.night");
    EXPECT_TRUE(MoonShown());
    const Color night = LightColor();
    EXPECT_LT(night.b - night.r, 1);
    EXPECT_LT(night.r, 0.5f);
    EXPECT_EQ(GameObject::Find("scenery/sky")->GetComponent<SpriteRenderer>()->GetColor(), night);

    ASSERT_TRUE(Farmyard::Testing::FromTheFarmToTheMap(runtime));
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kMapFarm);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(runtime, "Farm"));
    EXPECT_EQ(SkyState(), "sun_and_moon.to_night");
    runtime.StepSeconds(2.2);
    EXPECT_EQ(SkyState(), "sun_and_moon.night");
    EXPECT_TRUE(MoonShown());
    EXPECT_EQ(LightColor(), night);

    TapTheSky();
    runtime.StepSeconds(2.2);
    EXPECT_EQ(SkyState(), "sun_and_moon.day");
    EXPECT_EQ(LightColor(), Color::White());
    EXPECT_FALSE(MoonShown());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A listener for fruit hears the apple picked up and dropped once each, however long it is
// carried, and nothing of the chick.
TEST_F(FarmDayNightTest, TheFruitListenerHearsTheAppleOnly) {
    ASSERT_TRUE(InFarm());
    auto* listener = GameObject::Create("FruitListener")->AddComponent<ItemPickupDropListener>();
    auto* fruit = Assets::Create<Tags::TagQuery>("ListenedFruit");
    fruit->queryTags = Assets::Create<Tags::TagContainer>("ListenedFruitTags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag("Thing.Fruit")});
    fruit->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
    listener->itemTagQuery = fruit;
    std::string heard;
    listener->onItemPickedUp.Add([&heard] { heard += "up "; });
    listener->onItemDropped.Add([&heard] { heard += "down "; });

    Carry(Find("Chick"), {-3.5f, -2.5f});
    EXPECT_EQ(heard, "");
    Carry(Find("Apple"), {-0.5f, -2.5f});
    EXPECT_EQ(heard, "up down ");
}

} // namespace
