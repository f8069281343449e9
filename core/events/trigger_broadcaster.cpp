/*
 * Carries a text trigger from a broadcaster to the enabled listeners through one static callback
 * list; each listener then compares the text with its own entries.
 */
#include "core/events/trigger_broadcaster.h"

namespace Utils {

Engine::CallbackList<const std::string&>& TriggerBroadcaster::OnTriggerBroadcast() {
    static Engine::CallbackList<const std::string&> event;
    return event;
}

void TriggerBroadcaster::BroadcastTrigger(const std::string& trigger) {
    if (disable) return;
    OnTriggerBroadcast().Invoke(trigger);
}

void TriggerListener::HandleTrigger(const std::string& receivedTrigger) {
    // There is no early exit, so entries that share a trigger all fire.
    for (auto& entry : triggers)
        if (entry.trigger == receivedTrigger) entry.onTriggerReceived.Invoke();
}

void TriggerListener::OnEnable() {
    // A token of 0 stands for not subscribed; adding twice would fire the entries twice per
    // broadcast.
    if (_subscription) return;
    _subscription = TriggerBroadcaster::OnTriggerBroadcast().Add([this](const std::string& t) { HandleTrigger(t); });
}

void TriggerListener::OnDisable() {
    TriggerBroadcaster::OnTriggerBroadcast().Remove(_subscription);
    _subscription = 0;
}

} // namespace Utils
