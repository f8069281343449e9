#include "engine/ui/event_trigger.h"

#include "engine/ui/event_data.h"

namespace Engine {

void EventTrigger::Raise(EventTriggerType type, PointerEventData& eventData) {
    // By index: a callback may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(eventData);
}

} // namespace Engine
