/*
 * Passes pointer presses and releases on an element to its ObjectSettings, unless that is
 * returning.
 */
#include "ui/drag_drop/object_events.h"

#include "engine/input/input.h"
#include "engine/ui/event_data.h"
#include "ui/drag_drop/object_settings.h"

namespace Veltra::UI {

void ObjectEvents::OnStart() { OS = GetComponent<ObjectSettings>(); }

void ObjectEvents::OnPointerDown(Engine::PointerEventData& eventData) {
    EventTrigger::OnPointerDown(eventData);
    ObjectSettings* os = OS.Get();
    if (!os || os->OnReturning) return;
    // Touches pass their finger id; a left mouse press passes -1.
    if (Engine::Input::TouchSupported() && eventData.pointerId >= 0)
        os->PointerDown(ObjectSettings::kUserDrag, "", eventData.pointerId);
    else if (eventData.button == Engine::InputButton::Left)
        os->PointerDown(ObjectSettings::kUserDrag, "", -1);
}

void ObjectEvents::OnPointerUp(Engine::PointerEventData& eventData) {
    EventTrigger::OnPointerUp(eventData);
    ObjectSettings* os = OS.Get();
    if (!os || os->OnReturning) return;
    // A drag begun by a finger ends with that finger alone: with FingerID 2, lifting finger 0 does
    // nothing. Without a finger id, the left button's release ends it.
    if (Engine::Input::TouchSupported() && os->FingerID >= 0) {
        if (os->FingerID == eventData.pointerId) os->PointerUpActions();
    } else if (eventData.button == Engine::InputButton::Left) {
        os->PointerUpActions();
    }
}

} // namespace Veltra::UI
