/*
 * Event payloads that reach the event system, pressed object and raycasters through handles. Each
 * handle may come back null, and the lookups then answer null.
 */
#include "engine/ui/event_data.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"

namespace Engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : _eventSystem(eventSystem) {}

GameObject* BaseEventData::SelectedObject() const {
    const EventSystem* events = _eventSystem.Get();
    return events ? events->CurrentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* object) {
    // Passes this event along with the selection change; without an event system the call does
    // nothing.
    if (EventSystem* events = _eventSystem.Get()) events->SetSelectedGameObject(object, *this);
}

PointerEventData::PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

void PointerEventData::SetPointerPress(GameObject* object) {
    // Setting the same object again must not overwrite the last press: after A, B, B it is still
    // A.
    if (_pointerPress.Get() == object) return;
    _lastPress = _pointerPress;
    _pointerPress = object;
}

Camera* PointerEventData::EnterEventCamera() const {
    const BaseRaycaster* module = pointerCurrentRaycast.module.Get();
    return module ? module->EventCamera() : nullptr;
}

// Uses the raycast stored for the press, so it can differ from EnterEventCamera, which follows the
// current one.
Camera* PointerEventData::PressEventCamera() const {
    const BaseRaycaster* module = pointerPressRaycast.module.Get();
    return module ? module->EventCamera() : nullptr;
}

AxisEventData::AxisEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

} // namespace Engine
