#pragma once

// Gives the actor on the same object extra tags when its machine enters `state`. They stay after
// the state is left; a tag it already has is kept once.

#include "engine/async/routine.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra {

class ActorStateMachine;
namespace StateMachines {
class State;
}
namespace Tags {
class Tag;
class TagContainer;
} // namespace Tags

class GiveTagWhileInState : public Engine::Component {
public:
    // Set in the editor: the state whose id is watched.
    Engine::Weak<StateMachines::State> state;
    std::vector<Engine::Weak<Tags::Tag>> tagsToGive;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The actor takes its machine at its own first frame.
    static Engine::Routine Attach(Engine::Weak<GiveTagWhileInState> self);
    void OnStateChanged();

    Engine::Weak<ActorStateMachine> _stateMachine;
    Engine::Weak<Tags::TagContainer> _tagContainer;
    Engine::CallbackList<>::Token _listening = 0;
};

} // namespace Veltra
