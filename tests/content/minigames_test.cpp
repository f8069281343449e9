/*
 * Plays the farm's mini-games through injected touches and keys, then reads the state of the game
 * objects directly. The fixture builds on FarmWorld, which supplies the runtime, the log and the
 * helpers for reaching the farm, tapping and carrying. Drawing, fishing and dishes open from HUD
 * buttons as popups, and only one is looked at as the active layer at a time. The toy box has no
 * popup: it is found in the scene and fed by carrying an actor.
 */
#include "tests/content/farm_world.h"

#include "engine/core/game_object.h"
#include "engine/input/input_injector.h"
#include "minigames/drawing/drawing_mini_game.h"
#include "minigames/drawing/drawing_popup_ui.h"
#include "minigames/drawing/ui_line_renderer.h"
#include "minigames/fishing/fishing_popup_ui.h"
#include "minigames/fishing/fishing_stages.h"
#include "minigames/dishes/dishes_mini_game.h"
#include "minigames/dishes/dishes_popup_ui.h"
#include "minigames/toybox/toy_box_mini_game.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

namespace {

using namespace Engine;
using Farmyard::Testing::FarmWorld;
using Veltra::UI::RootUI;

// Screen points of the HUD's mini-game controls.
constexpr Vector2 kDraw{260, 660};
constexpr Vector2 kFish{425, 660};
constexpr Vector2 kDishes{590, 660};

class FarmMiniGamesTest : public FarmWorld {
protected:
    // Draws a line as a finger would, with a runtime step after each event so that every point
    // arrives in its own frame. From (300, 400) to (500, 450) the moves land at x 350, 400, 450
    // and 500.
    void Stroke(Vector2 from, Vector2 to) {
        InputInjector::TouchDown(0, from);
        runtime.Step();
        for (int i = 1; i <= 4; ++i) {
            InputInjector::TouchMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / 4));
            runtime.Step();
        }
        InputInjector::TouchUp(0, to);
        runtime.StepFrames(2);
    }
    // Escape goes down and up in different frames, so the press is seen before the release.
    void Close() {
        InputInjector::KeyDown(KeyCode::Escape);
        runtime.Step();
        InputInjector::KeyUp(KeyCode::Escape);
        runtime.StepFrames(3);
    }
    // Null when the active layer is of another type, which is also how a test sees that a popup
    // has closed.
    template <typename P> static P* Shown() {
        return dynamic_cast<P*>(RootUI::Instance()->LayeredController()->ActiveLayer());
    }
};

TEST_F(FarmMiniGamesTest, TheDrawingIsKeptWhenThePopupOpensAgain) {
    ASSERT_TRUE(InFarm());
    Tap(kDraw);
    auto* popup = Shown<UI::Popups::DrawingPopupUI>();
    ASSERT_NE(popup, nullptr);
    auto* game = popup->GetGameObject()->GetComponentInChildren<DrawingMiniGame>();
    ASSERT_NE(game, nullptr);
    Stroke({300, 400}, {500, 450});
    Stroke({300, 250}, {600, 200});
    ASSERT_EQ(game->allLines.size(), 2u);
    EXPECT_GT(game->allLines[0]->points.size(), 3u);
    Close();
    EXPECT_EQ(Shown<UI::Popups::DrawingPopupUI>(), nullptr);
    Tap(kDraw);
    // The same object has to come back, not a new popup; the game pointer taken before closing is
    // used again below.
    ASSERT_EQ(Shown<UI::Popups::DrawingPopupUI>(), popup);
    EXPECT_EQ(game->allLines.size(), 2u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmMiniGamesTest, FishingAndDishesOpenAtTheirFirstStage) {
    ASSERT_TRUE(InFarm());
    Tap(kFish);
    auto* fishing = Shown<UI::Popups::FishingMinigamePopupUI>();
    ASSERT_NE(fishing, nullptr);
    auto* cast = fishing->GetGameObject()->GetComponentInChildren<FishingMinigame::CastZone>();
    ASSERT_NE(cast, nullptr);
    EXPECT_TRUE(cast->acceptingCasts);
    Tap({640, 200});
    // The tap on the water counts as the cast, and no second one is accepted after it.
    EXPECT_FALSE(cast->acceptingCasts);
    Close();
    Tap(kDishes);
    auto* dishes = Shown<UI::Popups::DishesPopupUI>();
    ASSERT_NE(dishes, nullptr);
    auto* game = dishes->GetGameObject()->GetComponentInChildren<DishesMinigame::DishesMiniGame>();
    ASSERT_NE(game, nullptr);
    // Only the lower bound is fixed, so a game may ask for more dishes.
    EXPECT_GE(game->dishesForThisGame, 3);
    EXPECT_EQ(game->dishesWashedThisGame, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmMiniGamesTest, TheOpenToyBoxAsksForAToyAndTheNextOnceItIsIn) {
    ASSERT_TRUE(InFarm());
    auto games = FindObjectsOfType<Veltra::Abilities::ToyBoxMiniGame>();
    ASSERT_EQ(games.size(), 1u);
    auto* game = games[0];
    EXPECT_TRUE(game->isOpen);
    EXPECT_EQ(game->toys.size(), 4u) << "the three by the box and the toy car at the east end";
    ASSERT_TRUE(game->requestedToy);
    // Keeps the toy asked for now, because the request moves on once that toy is in the box.
    Veltra::Base2DActor* asked = game->requestedToy.Get();
    Carry(asked, {-8.3f, -2.2f});
    runtime.StepSeconds(1);
    ASSERT_EQ(game->toysInBox.size(), 1u);
    EXPECT_EQ(game->toysInBox[0].Get(), asked);
    ASSERT_TRUE(game->requestedToy);
    EXPECT_NE(game->requestedToy.Get(), asked);
}

} // namespace
