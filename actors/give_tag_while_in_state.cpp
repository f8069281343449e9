/*
 * Listens to the state machine of the actor on the same object and adds tags when the watched
 * state is entered. Enabling starts Attach, which subscribes a frame later, and disabling removes
 * the subscription. `_listening` holds the token, with 0 for no subscription.
 */
#include "actors/give_tag_while_in_state.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/tags/tag_container.h"

namespace Veltra {

void GiveTagWhileInState::OnEnable() { Engine::StartRoutine(this, Attach(this)); }

void GiveTagWhileInState::OnDisable() {
    if (ActorStateMachine* machine = _stateMachine.Get(); machine && _listening) machine->OnStateChanged.Remove(_listening);
    _listening = 0;
}

Engine::Routine GiveTagWhileInState::Attach(Engine::Weak<GiveTagWhileInState> self) {
    co_await Engine::NextFrame();
    // The component may have been destroyed or disabled during the wait. Switching it off and on
    // within a frame can leave two Attach routines running; the token check lets only one
    // subscribe.
    if (!self || !self->IsActiveAndEnabled() || self->_listening) co_return;
    auto* actor = self->GetComponent<Actor>();
    ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    if (!machine) co_return;
    self->_tagContainer = actor->GetTagContainer();
    self->_stateMachine = machine;
    self->_listening = machine->OnStateChanged.Add([self] {
        if (self) self->OnStateChanged();
    });
}

void GiveTagWhileInState::OnStateChanged() {
    const ActorStateMachine* machine = _stateMachine.Get();
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    const StateMachines::State* watched = state.Get();
    Tags::TagContainer* tags = _tagContainer.Get();
    // States are compared by id, so the watched state need not be the same object as the machine's
    // own.
    if (!current || !watched || !tags || current->ID() != watched->ID()) return;
    for (const auto& tag : tagsToGive)
        if (tag && !tags->HasTag(tag.Get(), Tags::TagComparisonOperation::Match)) tags->AddTag(tag.Get());
}

} // namespace Veltra
