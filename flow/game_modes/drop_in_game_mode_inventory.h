#pragma once

// On the game mode's object: counts a world actor dropped on the inventory's UI panel (the
// panel whose `Id` is `dropPanelId`) into the game mode's counted inventory, one frame after
// the drop. The drag bridge releases, hides or destroys the actor; this only counts.

#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Veltra {

class Actor;
class BaseGameMode;

class DropInGameModeInventory : public Engine::Component {
public:
    // Set in the editor.
    Engine::StringReference dropPanelId;
    Engine::Weak<BaseGameMode> _gameMode;

    // `source` must be the dropped actor's `DragToUI`, `panel` the `PanelSettings` it was
    // dropped on; anything else is not a drop into the inventory and is ignored.
    void OnPlacedOnUI(Engine::Object* source, Engine::Object* panel);

protected:
    void OnCreate() override;

private:
    static Engine::Routine PlaceInInventory(Engine::Weak<DropInGameModeInventory> self, Engine::Weak<Actor> actor);
};

} // namespace Veltra
