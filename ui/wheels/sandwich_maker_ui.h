#pragma once

// The sandwich-maker screen (layer "sandwich_maker"): three wheels, the bread (slot 0) and two
// fillings (slots 1 and 2, each beginning on an empty entry), spin a random number of steps
// when it opens; the child turns them through their slider lanes or by tapping an item. Confirm
// records bread, filling, filling, bread, plays the assembly on the centre pile, raises the
// confirm-sandwich event with the screen as its source (the kitchen's sandwich spawner then asks
// GetConfirmedIngredients) and closes. Confirm and cancel are ignored while the assembly runs.

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"
#include "ui/wheels/sandwich_maker_ui_handler.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class PlaySoundSetHelper;
class SandwichMakerAssemblyAnimationHandler;
class SandwichMakerData;
class SandwichMakerDataCollection;
class SoundSet;
} // namespace Veltra

namespace Veltra::UI {

class IWheeledUIItem;

class SandwichMakerUI : public LayeredUI {
public:
    // The screen's wheel slot ids; All is not used by its operations.
    enum class SandwichSlot : std::int32_t { All = 4, Bread = 0, IngredientOne = 1, IngredientTwo = 2 };

    // Set in the editor.
    Engine::Weak<SandwichMakerDataCollection> _data;
    // Each holds two transforms of slot 0 (top slice, bottom slice) and one each of slots 1 and 2.
    std::vector<WheeledUIPile> Piles;
    // A root that carries a SandwichMakerIngredient.
    Engine::Weak<Engine::ObjectTemplate> _ingredientTemplate;
    Engine::Weak<Engine::VoidGameEvent> _onConfirmSandwich;
    // On every slide and tap selection.
    Engine::Weak<SoundSet> _sfxWhenPlacingIngredient;
    // Inactive while the assembly runs.
    Engine::Weak<Engine::GameObject> HideWhileAnimating;
    Engine::Weak<SandwichMakerAssemblyAnimationHandler> AssemblyAnimationHandler;
    Engine::Weak<PlaySoundSetHelper> SoundSetHelper;
    Engine::Weak<SoundSet> SandwichAssemblySound;
    // Steps of an opening spin: at least the minimum, below the maximum; a maximum of 0 or less
    // spins nothing.
    int _minAmountOfSpins = 3;
    int _maxAmountOfSpins = 7;
    // Seconds per step of an opening spin.
    float _timeForFinishSlide = 0.3f;

    std::string LayerID() const override { return "sandwich_maker"; }
    // Fresh wheels at index 0 and a fresh manager, then the opening spins.
    void Activate(LayeredUIController* controller) override;

    // The manager of the last activation; none before the first.
    SandwichMakerUIHandler* UIHandler() const { return _uiHandler.get(); }
    bool AssemblyAnimationRunning() const { return _assemblyAnimationRunning; }
    // Finishes running spins and slides at once, then confirms what they reached. Refused
    // (logged) while the bread wheel is empty.
    void OnConfirmClicked();
    void OnCancelClicked();
    // Appends the last confirmed stack, bread first and last, without clearing `data`; an empty
    // filling is none.
    void GetConfirmedIngredients(std::vector<SandwichMakerData*>& data) const;

    // For the slider lanes: "right" is Clockwise, "left" CounterClockwise. Partial slides are
    // ignored while any wheel turns.
    void PartialSlideToTheRight(int slot, float amount);
    void PartialSlideToTheLeft(int slot, float amount);
    void CompleteSlideToTheRight(int slot);
    void CompleteSlideToTheLeft(int slot);
    void SlideToSelectSpecificItem(int slotId, IWheeledUIItem& item);
    void ResetSlidePosition(int slot);
    void ResetSlidePosition(int slot, float time);
    // Rebuilds every wheel at its current index when the slot's pile has lost an item.
    void ResetSlots(int slot);

private:
    void SpinSlot(int slot);
    std::vector<Engine::Weak<SandwichMakerData>> GetIngredientsMatchingBreadness(bool isBread) const;
    void PlacingSound();
    static Engine::Routine AssemblyAnimationThenClose(Engine::Weak<SandwichMakerUI> self);

    std::unique_ptr<SandwichMakerUIHandler> _uiHandler;
    std::vector<Engine::Weak<SandwichMakerData>> _confirmedData;
    bool _assemblyAnimationRunning = false;
};

} // namespace Veltra::UI
