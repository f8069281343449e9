/*
 * Runs the base reaction first, then matches each dusting object's visibility to whether the
 * current state id is the dusting one.
 */
#include "items/machines/farm_tool.h"

#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"

namespace Veltra {

void FarmTool::NotifyStateChanged() {
    Draggable2DObject::NotifyStateChanged();
    const std::string dusting = _dustingStateID.Value();
    const ActorStateMachine* machine = StateMachine();
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    // Without either, the objects keep the visibility they had.
    if (dusting.empty() || !current) return;
    for (const auto& object : _dustingObjects)
        if (Engine::GameObject* live = object.Get()) live->SetActive(current->ID() == dusting);
}

} // namespace Veltra
