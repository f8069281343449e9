#pragma once

#include "core/state_machines/state.h"
#include "engine/assets/asset.h"

namespace Veltra::StateMachines {

// A pending passage from one state to another. While a machine waits in it, only its Update
// runs; the base never completes, so the machine waits until the next change of state.
class StateTransition : public Engine::AssetType<StateTransition> {
public:
    State* SourceState() const { return _sourceState.Get(); }
    State* TargetState() const { return _targetState.Get(); }
    // Authoring.
    void SetSourceState(State* state) { _sourceState = state; }
    void SetTargetState(State* state) { _targetState = state; }

    // True once the transition has completed.
    virtual bool Update() { return false; }
    virtual StateTransition* Clone() const;

private:
    friend class StateMachine;

    Engine::Weak<State> _sourceState;
    Engine::Weak<State> _targetState;
};

} // namespace Veltra::StateMachines
