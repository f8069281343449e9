#include "content/drag_states.h"

#include "actors/actor_template.h"
#include "actors/states/actor_state_machine.h"
#include "actors/states/draggable_2d_actor_state.h"
#include "engine/assets/asset.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

void GiveDragStates(ActorTemplate* kind, const std::string& prefix) {
    if (!kind || kind->stateMachine) return;
    auto state = [&](const char* name) {
        auto* made = Assets::Create<Draggable2DActorState>(prefix + name);
        made->SetID(prefix + name);
        return made;
    };
    Draggable2DActorState* untouched = state(".untouched");
    Draggable2DActorState* carried = state(".carried");
    Draggable2DActorState* putDown = state(".put_down");
    for (Draggable2DActorState* grabbable : {untouched, putDown}) {
        grabbable->_changeStateOnGrab = true;
        grabbable->_grabStateID = prefix + ".carried";
    }
    carried->_changeStateOnRelease = true;
    carried->_releasedStateID = prefix + ".put_down";
    carried->_changeStateOnPlace = true;
    carried->_placedStateID = prefix + ".put_down";
    auto* machine = Assets::Create<ActorStateMachine>(prefix + ".machine");
    machine->SetDefaultStates({untouched, carried, putDown});
    kind->stateMachine = machine;
    kind->defaultState = untouched;
}

} // namespace Farmyard::Content
