#pragma once

#include "abilities/controllers/controller_state_machine.h"
#include "core/state_machines/typed_state.h"

namespace Veltra {

// The base of a controller's states. Concrete states derive through
// Engine::AssetType<Derived, ControllerState>.
class ControllerState : public Engine::AssetType<ControllerState, StateMachines::TypedState<ControllerStateMachine>> {
public:
    // The controller of the state's machine; none without a machine of this type or its controller.
    Veltra::Controller* Controller() const {
        ControllerStateMachine* machine = Parent();
        return machine ? machine->Controller() : nullptr;
    }
};

} // namespace Veltra
