/*
 * Drives one machine through its states. Initialize fills the run-time lists from the default
 * ones, ChangeState either swaps the state at once or parks the machine in a matching transition,
 * and Update completes that transition later. Both routes set the current state, call its Enter
 * and then announce the change. While a transition is pending, the current state gets no frame
 * calls. Clone copies states before transitions, because the copied transitions are redirected
 * through the map of copied states, and OnDestroy releases what Clone made.
 */
#include "core/state_machines/state_machine.h"

#include "core/notifications/notification_center.h"
#include "core/state_machines/machine_internal.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <utility>

namespace Veltra::StateMachines {

namespace {

// Original-to-copy pairs of one deep clone; machines hold a handful of states, so a flat
// list beats a map.
template <typename T> class CloneMap {
public:
    // Compares addresses. Null is never recorded, so looking up a missing source or target state
    // gives null and the caller leaves that link alone.
    T* Find(const T* original) const {
        for (const auto& [from, to] : _pairs)
            if (from == original) return to;
        return nullptr;
    }

    // The copy made earlier in this clone, or a new one, recorded in `owned`.
    T* CloneOf(T* original, std::vector<Engine::Weak<Engine::Asset>>& owned) {
        if (!original) return nullptr;
        // A state held in both the default and the run-time list gets one copy, so both lists of
        // the clone refer to the same object.
        if (T* existing = Find(original)) return existing;
        T* copy = original->Clone();
        // A failed copy is not recorded, so a later slot with the same original tries again.
        if (!copy) return nullptr;
        _pairs.emplace_back(original, copy);
        owned.emplace_back(copy);
        return copy;
    }

private:
    std::vector<std::pair<const T*, T*>> _pairs;
};

// A null `item` would match the first entry whose asset is gone, so callers rule out null
// beforehand.
template <typename T> int IndexOf(const std::vector<Engine::Weak<T>>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == item) return static_cast<int>(i);
    return -1;
}

} // namespace

// `_ownedClones` is left out on purpose: with it, two machines would destroy the same clones.
StateMachine::StateMachine(const StateMachine& other)
    : Engine::AssetType<StateMachine>(other),
      OnStateChanged(other.OnStateChanged),
      _defaultStates(other._defaultStates),
      _defaultTransitions(other._defaultTransitions),
      _blackboard(other._blackboard),
      _onActorStateChanged(other._onActorStateChanged) {}

// Changes only the authored list; the run-time list follows at the next Initialize.
void StateMachine::SetDefaultStates(const std::vector<State*>& states) {
    _defaultStates.assign(states.begin(), states.end());
}

void StateMachine::SetDefaultTransitions(const std::vector<StateTransition*>& transitions) {
    _defaultTransitions.assign(transitions.begin(), transitions.end());
}

void StateMachine::Initialize() {
    _currentState = nullptr;
    _states.clear();
    // Every actor's clone holds these lists: exactly sized, not grown.
    _states.reserve(_defaultStates.size());
    // Empty slots are dropped here, so StateCount can be lower than the number of default slots.
    for (const auto& slot : _defaultStates)
        if (State* state = slot.Get()) {
            // A cloned state still refers to its former machine until this adoption.
            state->_parent = this;
            _states.emplace_back(state);
        }
    _currentTransition = nullptr;
    _transitions.clear();
    for (const auto& slot : _defaultTransitions)
        if (StateTransition* transition = slot.Get()) _transitions.emplace_back(transition);
}

// Asks CanExit first, then looks for a transition, calls Exit, and asks CanEnter last and only
// when no transition was found. A null `newState` leaves the machine with no state.
void StateMachine::ChangeState(State* newState) {
    internal::TimingScope timing("StateMachine_ChangeState");
    State* current = _currentState.Get();
    if (newState == current) return;
    if (current && !current->CanExit(newState)) return;

    StateTransition* found = nullptr;
    // The first match wins. With no current state, a transition without a source state matches.
    for (const auto& slot : _transitions) {
        StateTransition* transition = slot.Get();
        if (transition && transition->SourceState() == current && transition->TargetState() == newState) {
            found = transition;
            break;
        }
    }
    // Assigned even when nothing was found, so a new change replaces or cancels a pending
    // transition.
    _currentTransition = found;

    if (current) current->Exit(false);
    // With a transition the exited state stays current until the transition completes; a
    // refusal by CanEnter likewise leaves it current, unannounced.
    if (!found && (!newState || newState->CanEnter(current))) {
        // Set before Enter, so a ChangeState made inside Enter starts from the new state.
        _currentState = newState;
        if (newState) newState->Enter();
        AnnounceStateChanged();
    }
}

void StateMachine::ChangeState(std::string_view id) {
    if (State* state = FindState(id)) {
        ChangeState(state);
        return;
    }
    Engine::Debug::LogError(Engine::format("The StateMachine {} failed to find state with id {}.", GetName(), id));
}

// Tries the ids found earlier, then scans the list, where the first of several states with one id
// wins. A live remembered state is returned even after RemoveState took it off the list.
State* StateMachine::FindState(std::string_view id) {
    auto cached = std::find_if(_stateIdToStateDictionary.begin(), _stateIdToStateDictionary.end(),
                               [id](const auto& entry) { return entry.first == id; });
    if (cached != _stateIdToStateDictionary.end())
        if (State* state = cached->second.Get()) return state;
    for (const auto& slot : _states) {
        State* state = slot.Get();
        if (!state || state->ID() != id) continue;
        // A destroyed state's entry gives way, so that the id does not resolve to none.
        if (cached != _stateIdToStateDictionary.end())
            cached->second = state;
        else
            _stateIdToStateDictionary.emplace_back(std::string(id), state);
        return state;
    }
    return nullptr;
}

// If B's Enter switches directly to C, C is announced by the inner change and once more by the
// outer one; B is not announced.
void StateMachine::AnnounceStateChanged() {
    // Read now: an Enter that changed state again has already announced the newer state.
    State* current = _currentState.Get();
    NotificationCenter::Instance().PostNotification(StateChangedNotification, this, current);
    OnStateChanged.Invoke();
    if (Engine::ObjectGameEvent* gameEvent = _onActorStateChanged.Get()) gameEvent->Raise(this, this);
}

void StateMachine::Update() {
    StateTransition* transition = _currentTransition.Get();
    if (!transition) {
        if (State* current = _currentState.Get()) current->Update();
        return;
    }
    // An unfinished transition is simply asked again at the next Update.
    if (!transition->Update()) return;
    State* target = transition->TargetState();
    // A refusal keeps the transition pending, so the next Update runs it again and, if it reports
    // completion, repeats the question.
    if (target && !target->CanEnter(transition->SourceState())) return;
    // A transition without a target ends with no current state, and the change is still announced.
    _currentState = target;
    if (target) target->Enter();
    AnnounceStateChanged();
    // A change made from the target's Enter may have found a transition of its own.
    if (_currentTransition == transition) _currentTransition = nullptr;
}

// When Update has just completed a transition, a LateUpdate that follows already goes to the
// target.
void StateMachine::LateUpdate() {
    if (_currentTransition) return;
    if (State* current = _currentState.Get()) current->LateUpdate();
}

void StateMachine::FixedUpdate() {
    if (_currentTransition) return;
    if (State* current = _currentState.Get()) current->FixedUpdate();
}

void StateMachine::AddState(State* state) {
    if (!state) {
        Engine::Debug::LogError(Engine::format("[StateMachine] {} was given no state to add.", GetName()));
        return;
    }
    // A state already listed returns here, before its machine reference is touched.
    if (IndexOf(_states, state) >= 0) return;
    state->_parent = this;
    _states.emplace_back(state);
}

// Only the list and the machine reference change: a removed state that is current stays current
// and is not exited.
void StateMachine::RemoveState(State* state) {
    if (!state) return;
    // A state of another machine keeps its own machine.
    if (state->_parent == this) state->_parent = nullptr;
    if (int index = IndexOf(_states, state); index >= 0) _states.erase(_states.begin() + index);
}

// Exit runs with the list already empty but CurrentState still giving the state being left;
// anything Exit makes current is then replaced by none. Nothing is announced.
void StateMachine::ClearStates() {
    _states.clear();
    if (State* current = _currentState.Get()) current->Exit(true);
    _currentState = nullptr;
}

int StateMachine::GetStateIndex(const State* state) const { return state ? IndexOf(_states, state) : -1; }

void StateMachine::AddTransition(StateTransition* transition) {
    if (!transition) {
        Engine::Debug::LogError(Engine::format("[StateMachine] {} was given no transition to add.", GetName()));
        return;
    }
    // Two transitions with the same ends count as duplicates even when they are different objects,
    // since ChangeState would only ever pick the first.
    for (const auto& slot : _transitions) {
        const StateTransition* existing = slot.Get();
        if (!existing) continue;
        if (existing == transition) return;
        if (existing->SourceState() == transition->SourceState() &&
            existing->TargetState() == transition->TargetState())
            return;
    }
    _transitions.emplace_back(transition);
}

// Does not stop a transition already in progress; ClearTransitions does.
void StateMachine::RemoveTransition(StateTransition* transition) {
    if (!transition) return;
    if (int index = IndexOf(_transitions, transition); index >= 0) _transitions.erase(_transitions.begin() + index);
}

void StateMachine::ClearTransitions() {
    _transitions.clear();
    // The state that was being left is still current, so it receives frame calls again without a
    // new Enter.
    _currentTransition = nullptr;
}

// The current state and pending transition are not carried over, and cloned states keep their old
// machine reference until Initialize adopts the default ones.
StateMachine* StateMachine::Clone() const {
    internal::TimingScope timing("StateMachine_Clone");
    StateMachine* copy = internal::CopyAsset(this, "StateMachine");
    if (!copy) return nullptr;

    // An upper bound: three states and two transitions present in both lists, plus a blackboard,
    // reserve 11 slots, though only 6 clones are made.
    copy->_ownedClones.reserve(_defaultStates.size() + _states.size() + _defaultTransitions.size() +
                               _transitions.size() + (_blackboard ? 1 : 0));
    CloneMap<State> states;
    {
        internal::TimingScope step("StateMachine_CloneStates", timing.Context());
        // The copy constructor brought over references to the original's states; they must go
        // before the clones are added.
        copy->_defaultStates.clear();
        // Default slots keep their positions, empty ones included, whereas the run-time list below
        // takes only real clones.
        for (const auto& slot : _defaultStates) copy->_defaultStates.emplace_back(states.CloneOf(slot.Get(), copy->_ownedClones));
        for (const auto& slot : _states)
            if (State* clone = states.CloneOf(slot.Get(), copy->_ownedClones)) copy->_states.emplace_back(clone);
    }
    {
        internal::TimingScope step("StateMachine_CloneTransitions", timing.Context());
        CloneMap<StateTransition> transitions;
        auto cloneTransition = [&](StateTransition* original) -> StateTransition* {
            // Has to be read before CloneOf, which records the pair and would make every
            // transition look already known.
            bool fresh = original && !transitions.Find(original);
            StateTransition* clone = transitions.CloneOf(original, copy->_ownedClones);
            if (clone && fresh) {
                // States outside the machine keep being referred to as they were.
                if (State* source = states.Find(clone->SourceState())) clone->_sourceState = source;
                // For a transition from A to B, the clone's ends become the copies of A and B made
                // above.
                if (State* target = states.Find(clone->TargetState())) clone->_targetState = target;
            }
            return clone;
        };
        copy->_defaultTransitions.clear();
        for (const auto& slot : _defaultTransitions) copy->_defaultTransitions.emplace_back(cloneTransition(slot.Get()));
        for (const auto& slot : _transitions)
            if (StateTransition* clone = cloneTransition(slot.Get())) copy->_transitions.emplace_back(clone);
    }
    if (const StateMachines::Blackboard* blackboard = _blackboard.Get()) {
        internal::TimingScope step("StateMachine_CloneBlackboard", timing.Context());
        StateMachines::Blackboard* clone = blackboard->Clone();
        // Replaces the reference shared with the original. If cloning fails the copy has no
        // blackboard rather than the original's.
        copy->_blackboard = clone;
        if (clone) copy->_ownedClones.emplace_back(clone);
    }
    return copy;
}

// States passed to AddState are not in this list, so the machine does not destroy them.
void StateMachine::OnDestroy() {
    for (const auto& owned : _ownedClones) Engine::Object::Destroy(owned.Get());
    _ownedClones.clear();
}

} // namespace Veltra::StateMachines
