#pragma once

#include "core/state_machines/blackboard.h"
#include "core/state_machines/state.h"
#include "core/state_machines/state_machine.h"

namespace Veltra::StateMachines {

// A state that reaches its machine and blackboard as the types it was written for. Concrete
// states derive through Engine::AssetType<Derived, TypedState<...>> so that they clone as
// themselves.
template <typename TStateMachine, typename TBlackboard = StateMachines::Blackboard>
class TypedState : public State {
public:
    // None when the machine is gone or of another type.
    TStateMachine* Parent() const { return dynamic_cast<TStateMachine*>(State::Parent()); }
    // None when missing or of another type.
    TBlackboard* Blackboard() const { return dynamic_cast<TBlackboard*>(State::Blackboard()); }
};

} // namespace Veltra::StateMachines
