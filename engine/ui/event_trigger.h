/*
 * Connects pointer events to callbacks held as data. Each handler override only names its event
 * type and passes the event to Raise, which walks `triggers` and invokes the matching entries.
 * ExecuteEvents finds the component through the handler interfaces it implements, so what it
 * receives does not depend on which entries exist.
 */
#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

#include <deque>

namespace Engine {

// Each value belongs to one override below. Selection, move and submit events have no value here.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
};

// Raises authored callbacks for the pointer events its object receives: every entry of the
// event's type, in order. It takes all of them, so none bubbles past its object.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        // The entries share one event object, so a change made by one callback, such as marking it
        // used, is seen by the next.
        WiredEvent<PointerEventData&> callback;
    };
    // A deque, so entries added from a callback leave the running one in place.
    std::deque<Entry> triggers;

    void OnPointerEnter(PointerEventData& eventData) override { Raise(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { Raise(EventTriggerType::PointerExit, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { Raise(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { Raise(EventTriggerType::PointerClick, eventData); }
    // A callback can clear useDragThreshold here to let the drag begin at the first movement.
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        Raise(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override { Raise(EventTriggerType::BeginDrag, eventData); }
    // Even without a Drag entry this object is found as the drag handler, so a draggable parent
    // gets no drag that starts on it.
    void OnDrag(PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Raise(EventTriggerType::EndDrag, eventData); }
    void OnDrop(PointerEventData& eventData) override { Raise(EventTriggerType::Drop, eventData); }
    void OnScroll(PointerEventData& eventData) override { Raise(EventTriggerType::Scroll, eventData); }

private:
    // With no matching entry nothing is invoked, yet the sender still counts the event as handled.
    void Raise(EventTriggerType type, PointerEventData& eventData);
};

} // namespace Engine
