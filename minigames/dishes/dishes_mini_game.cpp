/*
 * Plays a game as a chain of dish callbacks: SpawnDish shows a dish and waits for onDishCleaned,
 * DishCleaned sends it away and waits for onDishHidden, and DishHidden spawns the next or ends the
 * game. The two tokens belong to curDirtyDish, so listening has to stop before another dish takes
 * its place. Disabling cuts the chain, and enabling starts a fresh game.
 */
#include "minigames/dishes/dishes_mini_game.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/dishes/dirty_dish.h"

using namespace Engine;

namespace DishesMinigame {

void DishesMiniGame::OnEnable() { Initialize(); }

void DishesMiniGame::OnDisable() { StopListening(); }

void DishesMiniGame::StopListening() {
    if (curDirtyDish) {
        curDirtyDish->onDishCleaned.Remove(_cleanedToken);
        curDirtyDish->onDishHidden.Remove(_hiddenToken);
    }
    _cleanedToken = _hiddenToken = 0;
}

void DishesMiniGame::Initialize() {
    StopListening();
    if (restartButton) restartButton->GetGameObject()->SetActive(false);
    // The upper bound is excluded: 3 and 7 give 3, 4, 5 or 6 dishes.
    dishesForThisGame = Random::Range(minDishesPerGame, maxDishesPerGame);
    dishesWashedThisGame = 0;
    SpawnDish();
    UpdateCounter();
    onGameStarted.Invoke();
}

void DishesMiniGame::SpawnDish() {
    // Destroyed dishes are dropped first, which is why the loop and the draw below use the entries
    // without a null check.
    std::erase_if(dirtyDishes, [](const Weak<DirtyDish>& dish) { return !dish; });
    if (dirtyDishes.empty()) {
        Debug::LogWarning("[DishesMiniGame] no dishes to wash; the game is over");
        curDirtyDish = nullptr;
        GameOver();
        return;
    }
    for (const auto& dish : dirtyDishes) dish->HideDishImmediate(belowScreen.Get());
    // The draw is independent of the last one, so the dish just washed may come straight back.
    DirtyDish* dish = dirtyDishes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(dirtyDishes.size())))].Get();
    curDirtyDish = dish;
    _cleanedToken = dish->onDishCleaned.Add([self = Weak<DishesMiniGame>(this)] {
        if (self) self->DishCleaned();
    });
    dish->Initialize(cleaners);
    dish->ShowDish(belowScreen.Get(), dishShowHideTime);
}

void DishesMiniGame::DishCleaned() {
    DirtyDish* dish = curDirtyDish.Get();
    if (!dish) return;
    dish->HideDish(aboveScreen.Get(), dishShowHideTime);
    // HideDish only starts the slide and the end is raised by a later update, so listening from
    // here is early enough.
    _hiddenToken = dish->onDishHidden.Add([self = Weak<DishesMiniGame>(this)] {
        if (self) self->DishHidden();
    });
    dish->onDishCleaned.Remove(_cleanedToken);
    _cleanedToken = 0;
    ++dishesWashedThisGame;
    UpdateCounter();
}

void DishesMiniGame::DishHidden() {
    // The same dish may be drawn again, and a callback left on it would then run DishHidden twice
    // for one slide.
    if (curDirtyDish) curDirtyDish->onDishHidden.Remove(_hiddenToken);
    _hiddenToken = 0;
    // The count went up when the slide out began: in a game of 4, counts 1 to 3 bring another dish
    // and 4 ends the game.
    if (dishesWashedThisGame < dishesForThisGame) SpawnDish();
    else GameOver();
}

void DishesMiniGame::GameOver() {
    if (restartButton) restartButton->GetGameObject()->SetActive(true);
    onGameOver.Invoke();
}

void DishesMiniGame::UpdateCounter() {
    if (dishesToCleanText) dishesToCleanText->SetText(Engine::format("{0}/{1}", dishesWashedThisGame, dishesForThisGame));
}

} // namespace DishesMinigame
