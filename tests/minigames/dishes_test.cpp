/*
 * Plays the dish-washing game in a small scene of two tools, one dish with two spots, a counter
 * and a restart button. SetUp builds it all under an inactive root, a test may then change fields,
 * and Start switches the root on, so the game first runs with the test's values. After that the
 * tests rub spots with Rub, let time pass with Seconds, and read the counter, the spots and the
 * log. Time is counted in frames of a sixtieth of a second.
 */
#include "minigames/dishes/dirt_spot.h"
#include "minigames/dishes/dirty_dish.h"
#include "minigames/dishes/dishes_mini_game.h"

#include "engine/physics/collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_world.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace DishesMinigame;
using Engine::UITestWorld::UITest;

namespace {

// One dish of two spots, a sponge one and a steel-wool one, each needing 0.5 s of rubbing;
// no spot starts clean; a game of two dishes, the slides taking 0.5 s.
class DishesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* root = GameObject::Create("Dishes", Root());
        root->SetActive(false);
        Place(root, {200, 150}, {400, 300});
        above = Place(GameObject::Create("Above", root->GetTransform()), {200, 600}, {10, 10});
        below = Place(GameObject::Create("Below", root->GetTransform()), {200, -300}, {10, 10});
        sponge = Tool("Sponge", CleanerTypes::Sponge, root);
        steelWool = Tool("SteelWool", CleanerTypes::SteelWool, root);
        GameObject* dishObject = GameObject::Create("Plate", root->GetTransform());
        Place(dishObject, {200, 150}, {200, 200});
        spots[0] = Spot("Gravy", CleanerTypes::Sponge, dishObject);
        spots[1] = Spot("Burnt", CleanerTypes::SteelWool, dishObject);
        dish = dishObject->AddComponent<DirtyDish>();
        dish->dirtSpots = {spots[0], spots[1]};
        dish->perChanceASpotIsHidden = 0;
        dish->shouldBeRandomlyRotated = false;
        GameObject* sparkle = GameObject::Create("Sparkle", dishObject->GetTransform());
        for (int i = 0; i < 3; ++i) GameObject::Create("Star", sparkle->GetTransform());
        dish->dishSparkle = sparkle->AddComponent<DirtSparkle>();
        counter = GameObject::Create("Counter", root->GetTransform())->AddComponent<Text>();
        restart = GameObject::Create("Restart", root->GetTransform())->AddComponent<Button>();
        game = root->AddComponent<DishesMiniGame>();
        game->aboveScreen = above;
        game->belowScreen = below;
        // Equal bounds leave a random pick only one result, here a goal of two dishes; the scrub
        // times of the spots are fixed the same way.
        game->minDishesPerGame = game->maxDishesPerGame = 2;
        game->dishShowHideTime = 0.5f;
        // The goal is two but the list holds one dish, so the same dish and the same spots come
        // round twice.
        game->dirtyDishes = {dish};
        game->cleaners = {sponge, steelWool};
        game->dishesToCleanText = counter;
        game->restartButton = restart;
    }

    Cleaner* Tool(const char* name, CleanerTypes type, GameObject* root) {
        GameObject* object = GameObject::Create(name, root->GetTransform());
        Place(object, {50, 50}, {40, 40});
        object->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* tool = object->AddComponent<Cleaner>();
        tool->cleanerType = type;
        return tool;
    }

    DirtSpot* Spot(const char* name, CleanerTypes type, GameObject* dishObject) {
        GameObject* object = GameObject::Create(name, dishObject->GetTransform());
        auto* spot = object->AddComponent<DirtSpot>();
        spot->requiredCleanerType = type;
        spot->minScrubTime = spot->maxScrubTime = 0.5f;
        spot->image = object->AddComponent<Image>();
        return spot;
    }

    void Start() {
        game->GetGameObject()->SetActive(true);
        Frame();
    }

    // Rubs `spot` with `tool`, moving it a pixel every frame for `frames` frames, and lifts it.
    void Rub(Cleaner* tool, DirtSpot* spot, int frames, bool moving = true) {
        // The trigger handlers are called directly, so tool and spot need not overlap on screen;
        // the tool starts at (50, 50) and just drifts to the right.
        spot->OnTriggerEnter2D(tool->GetComponent<Collider2D>());
        for (int i = 0; i < frames; ++i) {
            if (moving) {
                Vector3 at = tool->GetTransform()->Position();
                tool->GetTransform()->SetPosition(at + Vector3(1, 0, 0));
            }
            Frame();
        }
        spot->OnTriggerExit2D(tool->GetComponent<Collider2D>());
    }

    void Seconds(float seconds) {
        // The cast drops a part frame: 0.6 s gives 36 frames and 2.9 s gives 174.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }

    RectTransform* above = nullptr;
    RectTransform* below = nullptr;
    Cleaner* sponge = nullptr;
    Cleaner* steelWool = nullptr;
    DirtSpot* spots[2] = {};
    DirtyDish* dish = nullptr;
    Text* counter = nullptr;
    Button* restart = nullptr;
    DishesMiniGame* game = nullptr;
};

TEST_F(DishesTest, EachSpotCleansWithItsOwnToolAndTheGameEndsAfterTheGoal) {
    Start();
    EXPECT_EQ(counter->GetText(), "0/2");
    EXPECT_FALSE(restart->GetGameObject()->ActiveSelf());
    for (int round = 1; round <= 2; ++round) {
        Seconds(0.6f);
        // 60 frames are a full second, twice what the spot needs, so only the kind of tool can
        // keep it dirty.
        Rub(steelWool, spots[0], 60);
        EXPECT_FALSE(spots[0]->isCleaned()) << "the wrong tool leaves the spot dirty";
        Rub(sponge, spots[0], 20);
        EXPECT_FALSE(spots[0]->isCleaned()) << "a third of a second is not enough";
        EXPECT_LT(spots[0]->image->GetColor().a, 1);
        // Neither rub of 20 frames reaches 0.5 s alone; together they make 0.67 s, so the progress
        // must survive lifting the tool.
        Rub(sponge, spots[0], 20);
        EXPECT_TRUE(spots[0]->isCleaned());
        EXPECT_EQ(spots[0]->image->GetColor().a, 0);
        Rub(steelWool, spots[1], 31);
        EXPECT_TRUE(spots[1]->isCleaned());
        EXPECT_TRUE(dish->dishSparkle->IsSparkling());
        // Counted once the sparkle (3 s) has run, then it slides away.
        Seconds(2.9f);
        // The two checks close in on the end of the sparkle: after 174 frames the dish is not
        // counted yet, after 12 more, 3.1 s in all, it is.
        EXPECT_EQ(counter->GetText(), std::to_string(round - 1) + "/2");
        Seconds(0.2f);
        EXPECT_EQ(counter->GetText(), std::to_string(round) + "/2");
    }
    Seconds(0.6f);
    EXPECT_TRUE(restart->GetGameObject()->ActiveSelf());
}

TEST_F(DishesTest, AToolRestingStillDoesNotClean) {
    Start();
    Seconds(0.6f);
    // A second of contact without movement adds nothing, and once the tool is lifted the dish must
    // list no spot as being cleaned.
    Rub(sponge, spots[0], 60, false);
    EXPECT_FALSE(spots[0]->isCleaned());
    EXPECT_TRUE(dish->spotsBeingCleaned.empty());
}

TEST_F(DishesTest, ASpotNoToolCleansIsLoggedAndStartsCleanSoTheDishCanEnd) {
    game->cleaners = {sponge};
    Start();
    EXPECT_TRUE(log.Contains("[DirtSpot]", LogLevel::Warning));
    EXPECT_TRUE(spots[1]->isCleaned());
    Seconds(0.6f);
    Rub(sponge, spots[0], 40);
    Seconds(3.1f);
    EXPECT_EQ(counter->GetText(), "1/2");
}

TEST_F(DishesTest, ADishWhoseSpotsAllStartCleanCountsAfterTheSparkle) {
    dish->perChanceASpotIsHidden = 100;
    // Both spots are expected to be clean although this is 0, so 0 does not act as a limit of
    // none.
    dish->maxHiddenSpots = 0;
    Start();
    EXPECT_TRUE(spots[0]->isCleaned());
    EXPECT_TRUE(spots[1]->isCleaned());
    // 3.1 s leaves no room for a 0.5 s slide before the 3 s sparkle, so the sparkle has to begin
    // while the dish is still coming in.
    Seconds(3.1f);
    EXPECT_EQ(counter->GetText(), "1/2");
}

TEST_F(DishesTest, NoDishesEndTheGameAtOnce) {
    game->dirtyDishes.clear();
    Start();
    EXPECT_TRUE(log.Contains("[DishesMiniGame]", LogLevel::Warning));
    EXPECT_TRUE(restart->GetGameObject()->ActiveSelf());
}

TEST_F(DishesTest, ReopeningStartsANewGame) {
    Start();
    Seconds(0.6f);
    Rub(sponge, spots[0], 40);
    Rub(steelWool, spots[1], 40);
    // 3 s of sparkle and 0.5 s of slide fit in, so the game is closed after one counted dish, part
    // way to its goal.
    Seconds(3.6f);
    EXPECT_EQ(counter->GetText(), "1/2");
    game->GetGameObject()->SetActive(false);
    Frame();
    game->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(counter->GetText(), "0/2");
    EXPECT_FALSE(spots[0]->isCleaned());
}

} // namespace
