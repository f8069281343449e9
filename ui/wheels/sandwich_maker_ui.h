#pragma once

// The sandwich-maker screen (layer "sandwich_maker"): its centre pile shows a bread, two
// fillings and the bread again; confirm records that stack, plays the assembly on the centre
// pile, raises the confirm-sandwich event with the screen as its source (the kitchen's sandwich
// spawner then asks GetConfirmedIngredients) and closes.
//
// The wheels that turn the piles are not built yet: the confirmed entries are those the centre
// pile's items show.

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"
#include "ui/wheels/sandwich_maker_ui_handler.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class SandwichMakerAssemblyAnimationHandler;
class SandwichMakerData;
class SandwichMakerDataCollection;
class SoundSet;
} // namespace Veltra

namespace Veltra::UI {

class SandwichMakerUI : public LayeredUI {
public:
    // Set in the editor.
    Engine::Weak<SandwichMakerDataCollection> _data;
    // Each holds two transforms of slot 0 (top slice, bottom slice) and one each of slots 1 and 2.
    std::vector<WheeledUIPile> Piles;
    // A root that carries a SandwichMakerIngredient.
    Engine::Weak<Engine::ObjectTemplate> _ingredientTemplate;
    Engine::Weak<Engine::VoidGameEvent> _onConfirmSandwich;
    // Inactive while the assembly runs.
    Engine::Weak<Engine::GameObject> HideWhileAnimating;
    Engine::Weak<SandwichMakerAssemblyAnimationHandler> AssemblyAnimationHandler;
    Engine::Weak<SoundSet> SandwichAssemblySound;

    std::string LayerID() const override { return "sandwich_maker"; }
    // Builds a fresh wheel manager.
    void Activate(LayeredUIController* controller) override;

    // The manager of the last activation; none before the first.
    SandwichMakerUIHandler* UIHandler() const { return _uiHandler.get(); }
    bool AssemblyAnimationRunning() const { return _assemblyAnimationRunning; }
    // Ignored while the assembly runs.
    void OnConfirmClicked();
    // Appends the last confirmed stack, bread first and last; an empty filling is none.
    void GetConfirmedIngredients(std::vector<SandwichMakerData*>& data) const;

private:
    static Engine::Routine AssemblyAnimationThenClose(Engine::Weak<SandwichMakerUI> self);
    // The entry shown in the first transform of `slotId` of the centre pile; none when empty.
    SandwichMakerData* CentreEntry(int slotId);

    std::unique_ptr<SandwichMakerUIHandler> _uiHandler;
    std::vector<Engine::Weak<SandwichMakerData>> _confirmedData;
    bool _assemblyAnimationRunning = false;
};

} // namespace Veltra::UI
