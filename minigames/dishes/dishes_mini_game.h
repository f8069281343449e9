#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "minigames/dishes/dish_parts.h"

#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Text;
} // namespace Engine

namespace DishesMinigame {

class DirtyDish;

// A game of dishes: a random number of them, one at a time, the counter "{0}/{1}" going up
// as each slides away; a restart button after the last.
class DishesMiniGame : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::RectTransform> aboveScreen, belowScreen;
    int minDishesPerGame = 3, maxDishesPerGame = 7; // upper bound excluded
    float dishShowHideTime = 1;                     // seconds of each slide
    std::vector<Engine::Weak<DirtyDish>> dirtyDishes;
    std::vector<Engine::Weak<Cleaner>> cleaners;
    Engine::Weak<Engine::Text> dishesToCleanText;
    Engine::Weak<Engine::Button> restartButton;

    int dishesForThisGame = 0, dishesWashedThisGame = 0;
    Engine::Weak<DirtyDish> curDirtyDish;
    Engine::CallbackList<> onGameOver, onGameStarted;

    // A new game; run when enabled and by the restart button. Without dishes the game is over
    // at once, with a warning.
    void Initialize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnDish();
    void DishCleaned();
    void DishHidden();
    void GameOver();
    void UpdateCounter();
    void StopListening();

    std::uint64_t _cleanedToken = 0, _hiddenToken = 0;
};

} // namespace DishesMinigame
