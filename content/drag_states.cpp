/*
 * Builds a drag state machine for an actor kind: grabbing leads to the carried state, and
 * releasing or placing leads to the put-down state. The states refer to each other by id, made
 * from the kind's prefix.
 */
#include "content/drag_states.h"

#include "actors/actor_template.h"
#include "actors/states/actor_state_machine.h"
#include "actors/states/draggable_2d_actor_state.h"
#include "engine/assets/asset.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

void GiveDragStates(ActorTemplate* kind, const std::string& prefix, const std::vector<std::string>& moreStates) {
    // A kind that already has a machine keeps it, so a repeated call creates no second set of
    // assets.
    if (!kind || kind->stateMachine) return;
    auto state = [&](const char* name) {
        auto* made = Assets::Create<Draggable2DActorState>(prefix + name);
        made->SetID(prefix + name);
        return made;
    };
    Draggable2DActorState* untouched = state(".untouched");
    Draggable2DActorState* carried = state(".carried");
    Draggable2DActorState* putDown = state(".put_down");
    std::vector<StateMachines::State*> states{untouched, carried, putDown};
    // Every state but `carried`, which a grab cannot enter again from itself.
    std::vector<Draggable2DActorState*> grabbable{untouched, putDown};
    for (const std::string& name : moreStates) {
        // With prefix "farm.pear" and name "eaten" the id is "farm.pear.eaten".
        Draggable2DActorState* more = state(("." + name).c_str());
        states.push_back(more);
        grabbable.push_back(more);
    }
    for (Draggable2DActorState* left : grabbable) {
        Draggable2DActorState::Reactions& reactions = left->EditReactions();
        reactions._changeStateOnGrab = true;
        reactions._grabStateID = prefix + ".carried";
    }
    // Release and placing are separate reactions, so both need the same target.
    Draggable2DActorState::Reactions& onCarried = carried->EditReactions();
    onCarried._changeStateOnRelease = true;
    onCarried._releasedStateID = prefix + ".put_down";
    onCarried._changeStateOnPlace = true;
    onCarried._placedStateID = prefix + ".put_down";
    auto* machine = Assets::Create<ActorStateMachine>(prefix + ".machine");
    machine->SetDefaultStates(states);
    kind->stateMachine = machine;
    kind->defaultState = untouched;
}

} // namespace Farmyard::Content
