/*
 * Gives a state its defaults: data is reached through the parent machine, and entering or leaving
 * is allowed.
 */
#include "core/state_machines/state.h"

#include "core/state_machines/machine_internal.h"
#include "core/state_machines/state_machine.h"

namespace Veltra::StateMachines {

const std::string& State::ID() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return _id ? *_id : none;
}

StateMachines::Blackboard* State::Blackboard() const {
    StateMachine* parent = Parent();
    // None while the state has no parent machine.
    return parent ? parent->Blackboard() : nullptr;
}

bool State::CanEnter(State* /*prevState*/) { return true; }

bool State::CanExit(State* /*nextState*/) { return true; }

// None, with an error logged, when the copy's type differs from the original's.
State* State::Clone() const { return internal::CopyAsset(this, "State"); }

} // namespace Veltra::StateMachines
