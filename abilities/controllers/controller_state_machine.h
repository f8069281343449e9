#pragma once

#include "abilities/controllers/controller.h"
#include "core/state_machines/state_machine.h"

namespace Veltra {



// A controller's state machine: knows, weakly, the controller that ticks it. Clones keep that
// controller (the copy constructor carries it).
class ControllerStateMachine : public Engine::AssetType<ControllerStateMachine, StateMachines::StateMachine> {
public:
    // None when none was set or the controller is gone.
    Veltra::Controller* Controller() const { return _controller.Get(); }
    void SetController(Veltra::Controller* controller) { _controller = controller; }

private:
    Engine::Weak<Veltra::Controller> _controller;
};

} // namespace Veltra
