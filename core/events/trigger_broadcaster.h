#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Utils {

// A process-wide broadcast of text triggers, bound in content.
class TriggerBroadcaster : public Engine::Component {
public:
    static Engine::CallbackList<const std::string&>& OnTriggerBroadcast();

    bool disable = false;

    void BroadcastTrigger(const std::string& trigger);
    void SetDisable(bool value) { disable = value; }
};

struct TriggerEvent {
    std::string trigger;
    Engine::WiredEvent<> onTriggerReceived;
};

// Fires the events of its entries whose trigger is broadcast, while it is enabled.
class TriggerListener : public Engine::Component {
public:
    std::vector<TriggerEvent> triggers;

    void HandleTrigger(const std::string& receivedTrigger);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::CallbackList<const std::string&>::Token _subscription = 0;
};

} // namespace Utils
