/*
 * Turns a drop on the inventory panel into one more count in the game mode. The drop handler
 * filters out other sources and panels, then starts a routine that checks the actor, keeps its id
 * and waits a frame before counting. Nothing of the actor is used after that wait.
 */
#include "flow/game_modes/drop_in_game_mode_inventory.h"

#include "actors/actor.h"
#include "actors/i_inventory_object.h"
#include "engine/assets/type_registry.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/game_modes/base_game_mode.h"
#include "ui/drag_drop/drag_to_ui.h"
#include "ui/drag_drop/panel_settings.h"

namespace Veltra {

// Replaces whatever was assigned to `_gameMode` in the editor with the mode on this object.
void DropInGameModeInventory::OnCreate() { _gameMode = GetComponent<BaseGameMode>(); }

void DropInGameModeInventory::OnPlacedOnUI(Engine::Object* source, Engine::Object* panel) {
    const auto* dropPanel = dynamic_cast<UI::PanelSettings*>(panel);
    const auto* bridge = dynamic_cast<UI::DragToUI*>(source);
    if (!dropPanel || !bridge || dropPanel->Id != dropPanelId.Value()) return;
    // A bridge without an Actor still starts the routine, which logs the error with "null" as name
    // and type.
    Engine::StartRoutine(this, PlaceInInventory(this, bridge->GetComponent<Actor>()));
}

Engine::Routine DropInGameModeInventory::PlaceInInventory(Engine::Weak<DropInGameModeInventory> self,
                                                          Engine::Weak<Actor> actor) {
    auto* stored = dynamic_cast<IInventoryObject*>(actor.Get());
    // A missing actor casts to null as well, so this one test covers no actor, the wrong type and
    // an invalid id.
    if (!stored || !stored->IsInventoryIDValid()) {
        const std::string name = actor ? actor->GetGameObject()->GetName() : std::string("null");
        const std::string type = actor ? Engine::Types::ShortNameOf(*actor.Get()) : std::string("null");
        Engine::Debug::LogError(Engine::format("[DropInGameModeInventory] failed to place actor {0} of type {1} in "
                                               "inventory; must implement IInventoryObject and have a valid "
                                               "inventory ID assigned.",
                                               name, type));
        co_return;
    }
    // Read now: an actor destroyed on placing is gone by the next frame.
    const std::string id = stored->InventoryID().value_or("");
    auto frame = Engine::NextFrame();
    co_await frame;
    // This component may be destroyed during the wait; the drop then goes uncounted.
    if (!self) co_return;
    if (BaseGameMode* mode = self->_gameMode.Get()) mode->IncrementInventoryStat(id);
}

} // namespace Veltra
