/*
 * Claims the pointer's press once per entry; _hasEntered blocks repeats until the pointer leaves
 * or the component is disabled.
 */
#include "ui/drag_drop/droppable_ui.h"

#include "engine/ui/event_data.h"

namespace Veltra::UI {

void DroppableUI::OnPointerEnter(Engine::PointerEventData& eventData) {
    if (_hasEntered) return;
    eventData.SetPointerPress(GetGameObject());
    _hasEntered = true;
}

void DroppableUI::OnPointerExit(Engine::PointerEventData& /*eventData*/) { _hasEntered = false; }

} // namespace Veltra::UI
