/*
 * Polls the drag component every frame and sends the event while it is free; with either reference
 * missing, nothing is sent.
 */
#include "actors/presentation/run_custom_event_on_not_dragged.h"

#include "abilities/interactions/send_graph_event.h"
#include "actors/drag/hoistel.h"

namespace Veltra {

void RunCustomEventOnNotDragged::OnUpdate() {
    const auto* draggable = Draggable.Get();
    SendGraphEvent* event = EventToProc.Get();
    if (draggable && event && !draggable->Grabbed()) event->SendEvent();
}

} // namespace Veltra
