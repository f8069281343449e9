#pragma once

#include "core/state_machines/state_machine.h"
#include "engine/core/component.h"

#include <string_view>

namespace Veltra {

// The entity with tags, a cloned state machine and interactions.
class Actor : public Engine::Component {
public:
    // Changes the live state machine to the state with that id; nothing without a machine.
    void ChangeState(std::string_view id) {
        if (StateMachines::StateMachine* machine = _stateMachine.Get()) machine->ChangeState(id);
    }

protected:
    Engine::Weak<StateMachines::StateMachine> _stateMachine;
};

} // namespace Veltra
