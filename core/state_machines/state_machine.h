#pragma once

#include "core/state_machines/blackboard.h"
#include "core/state_machines/state.h"
#include "core/state_machines/state_transition.h"
#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"
#include "engine/assets/wired_event.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Veltra::StateMachines {

// A machine authored as a data asset. Owners clone the authored machine, call Initialize on
// the clone, choose its first state and forward their frame calls to it. Each change of state
// is posted as "StateMachine.StateChanged", raised on OnStateChanged and on the optional game
// event.
class StateMachine : public Engine::AssetType<StateMachine> {
public:
    static constexpr std::string_view StateChangedNotification = "StateMachine.StateChanged";

    StateMachine() = default;
    // Copies the authored content only; the copy starts with empty run-time lists.
    StateMachine(const StateMachine& other);

    // Editor-wired; raised after every change of state.
    Engine::WiredEvent<> OnStateChanged;

    // Authoring.
    void SetDefaultStates(const std::vector<State*>& states);
    void SetDefaultTransitions(const std::vector<StateTransition*>& transitions);
    void SetBlackboard(StateMachines::Blackboard* blackboard) { _blackboard = blackboard; }
    void SetOnActorStateChanged(Engine::ObjectGameEvent* gameEvent) { _onActorStateChanged = gameEvent; }

    // Run-time lists; an entry whose asset was destroyed reads as none.
    std::span<const Engine::Weak<State>> States() const { return _states; }
    std::span<const Engine::Weak<StateTransition>> Transitions() const { return _transitions; }
    int StateCount() const { return static_cast<int>(_states.size()); }
    int TransitionCount() const { return static_cast<int>(_transitions.size()); }
    State* CurrentState() const { return _currentState.Get(); }
    StateTransition* CurrentTransition() const { return _currentTransition.Get(); }
    StateMachines::Blackboard* Blackboard() const { return _blackboard.Get(); }
    // Raised with the machine as its value after every change of state.
    Engine::ObjectGameEvent* OnActorStateChanged() const { return _onActorStateChanged.Get(); }
    bool IsInTransition() const { return static_cast<bool>(_currentTransition); }

    // Resets the run-time lists to the authored content, without exiting the current state.
    void Initialize();

    void ChangeState(State* newState);
    void ChangeState(std::nullptr_t) { ChangeState(static_cast<State*>(nullptr)); }
    // Logs an error and changes nothing when no state has the id.
    void ChangeState(std::string_view id);

    // Called by the owner from its own frame, late-frame and fixed-step hooks.
    void Update();
    void LateUpdate();
    void FixedUpdate();

    void AddState(State* state);
    void RemoveState(State* state);
    // Exits the current state with forceExit set.
    void ClearStates();
    // -1 when absent.
    int GetStateIndex(const State* state) const;

    void AddTransition(StateTransition* transition);
    void RemoveTransition(StateTransition* transition);
    void ClearTransitions();

    // A deep copy: every state, transition and the blackboard are cloned, and the cloned
    // transitions point at the cloned states. The copy owns its clones and destroys them
    // when it goes. Subclasses that keep an owner copy it in their copy constructor.
    virtual StateMachine* Clone() const;

protected:
    // Subclasses that override it call this one.
    void OnDestroy() override;

private:
    State* FindState(std::string_view id);
    void AnnounceStateChanged();

    std::vector<Engine::Weak<State>> _defaultStates;
    std::vector<Engine::Weak<StateTransition>> _defaultTransitions;
    std::vector<Engine::Weak<State>> _states;
    std::vector<Engine::Weak<StateTransition>> _transitions;
    // Never emptied: a state once found by its id stays reachable by it. A machine is asked for a
    // few ids and every actor holds a copy, so a list rather than a map.
    std::vector<std::pair<std::string, Engine::Weak<State>>> _stateIdToStateDictionary;
    Engine::Weak<State> _currentState;
    Engine::Weak<StateTransition> _currentTransition;
    Engine::Weak<StateMachines::Blackboard> _blackboard;
    Engine::Weak<Engine::ObjectGameEvent> _onActorStateChanged;
    // What Clone made for this copy.
    std::vector<Engine::Weak<Engine::Asset>> _ownedClones;
};

} // namespace Veltra::StateMachines
