#pragma once

#include "engine/assets/asset.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Veltra::StateMachines {

class Blackboard;
class StateMachine;

// One state of an asset-defined machine. The machine calls the operations below; a state
// refers to its machine weakly.
class State : public Engine::AssetType<State> {
public:
    const std::string& ID() const;
    // Authoring: the id by which the machine finds the state.
    void SetID(std::string_view id) { _id = std::make_shared<const std::string>(id); }

    // The owning machine while it is alive.
    StateMachine* Parent() const { return _parent.Get(); }
    // The owning machine's blackboard, or none.
    StateMachines::Blackboard* Blackboard() const;

    virtual bool CanEnter(State* prevState);
    virtual void Enter() {}
    virtual bool CanExit(State* nextState);
    virtual void Exit(bool /*forceExit*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    // A copy that keeps the same machine reference until a machine adopts it.
    virtual State* Clone() const;

private:
    friend class StateMachine;

    // Shared with the state's clones, one per actor.
    std::shared_ptr<const std::string> _id;
    Engine::Weak<StateMachine> _parent;
};

} // namespace Veltra::StateMachines
