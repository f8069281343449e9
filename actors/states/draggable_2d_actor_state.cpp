/*
 * Turns drag events into state changes. Enter subscribes to the actor's drag component for the
 * reactions that are switched on, and remembers the component and the tokens. An event goes
 * through a virtual handler that checks its reaction again and asks the parent machine to change
 * state. Exit removes the subscriptions from the remembered component. The reaction settings are
 * shared among clones until one of them is edited.
 */
#include "actors/states/draggable_2d_actor_state.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/tags/tag_query.h"

namespace Veltra {

using namespace Studio::Brackwell::Hoistel::Data::Abstractions;

// Copies the base and the reactions pointer only; the armed component and the tokens start empty,
// so a clone's Exit can't remove the original's subscriptions.
Draggable2DActorState::Draggable2DActorState(const Draggable2DActorState& other)
    : AssetType(other), _reactions(other._reactions) {}

const Draggable2DActorState::Reactions& Draggable2DActorState::GetReactions() const {
    static const Reactions defaults;
    return _reactions ? *_reactions : defaults;
}

// With a use count of 2 the block is copied and the other holder keeps the old one; with 1 it is
// edited in place. Without a block, a new one starts from the defaults.
Draggable2DActorState::Reactions& Draggable2DActorState::EditReactions() {
    // Shared with clones: this state's edit is its own.
    if (!_reactions || _reactions.use_count() > 1)
        _reactions = std::make_shared<Reactions>(GetReactions());
    return *_reactions;
}

void Draggable2DActorState::Enter() {
    ActorState::Enter();
    Hoistel* draggable = ActorDraggable();
    if (!draggable) return;
    // The callbacks capture a weak handle, so an event that arrives after the state is gone does
    // nothing.
    Engine::Weak<Draggable2DActorState> self = this;
    _armed = draggable;
    // Read once per entry: a reaction switched on during the state takes effect at the next entry,
    // while one switched off stops at once, because the handlers check again.
    const Reactions& reactions = GetReactions();
    if (reactions._changeStateOnGrab)
        _grabbedToken = draggable->e_Grabbed().Add([self](const IGrabbedEventData& data) {
            if (self) self->OnGrabbed(data);
        });
    if (reactions._changeStateOnRelease)
        _releasedToken = draggable->e_Released().Add([self](const IReleasedEventData& data) {
            if (self) self->OnReleased(data);
        });
    if (reactions._changeStateOnPlace)
        _placedToken = draggable->e_Placed().Add([self](const IPlacedEventData& data) {
            if (self) self->OnPlaced(data);
        });
}

void Draggable2DActorState::Exit(bool forceExit) {
    // The component armed on entry, also when the actor has lost its drag component since.
    if (Hoistel* draggable = _armed.Get()) {
        // The token of a reaction that was off is still 0 here, so this relies on Remove ignoring
        // 0.
        draggable->e_Grabbed().Remove(_grabbedToken);
        draggable->e_Released().Remove(_releasedToken);
        draggable->e_Placed().Remove(_placedToken);
    }
    _armed = nullptr;
    _grabbedToken = _releasedToken = _placedToken = 0;
    ActorState::Exit(forceExit);
}

void Draggable2DActorState::OnGrabbed(const IGrabbedEventData& /*evtData*/) {
    const Reactions& reactions = GetReactions();
    if (reactions._changeStateOnGrab) ChangeTo(reactions._grabStateID);
}

void Draggable2DActorState::OnReleased(const IReleasedEventData& /*evtData*/) {
    const Reactions& reactions = GetReactions();
    if (reactions._changeStateOnRelease) ChangeTo(reactions._releasedStateID);
}

void Draggable2DActorState::OnPlaced(const IPlacedEventData& evtData) {
    const Reactions& reactions = GetReactions();
    if (!reactions._changeStateOnPlace) return;
    if (const Tags::TagQuery* query = reactions._placedTagQuery.Get()) {
        // With a query set, a missing placed component or actor counts as no match, and the state
        // stays.
        Hoistel* placed = evtData.PlacedComponent();
        Base2DActor* actor = placed ? placed->Actor() : nullptr;
        if (!actor || !query->Match(actor->GetTagContainer())) return;
    }
    ChangeTo(reactions._placedStateID);
}

Draggable2DActorState::Hoistel* Draggable2DActorState::ActorDraggable() const {
    auto* actor = dynamic_cast<Base2DActor*>(Actor());
    return actor ? actor->Draggable() : nullptr;
}

void Draggable2DActorState::ChangeTo(const Engine::StringReference& stateId) {
    if (ActorStateMachine* machine = Parent()) machine->ChangeState(std::string_view(stateId.Value()));
}

} // namespace Veltra
