#pragma once

#include "engine/core/component.h"
#include "engine/scripting/custom_event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A graph machine on a scene object. Content stands in for its graph by registering listeners
// for the custom events the graph reacts to.
class ScriptMachine : public Component {
public:
    using Listener = std::function<void(const CustomEventArgs&)>;
    using Token = std::uint64_t;

    // Runs from the next event on when added while one is being delivered.
    Token AddCustomEventListener(std::string_view eventName, Listener listener);
    void RemoveCustomEventListener(Token token);
    int ListenerCount() const;

    // The listeners of `args.Name()`, in the order they were added; nothing unless the machine is
    // active and enabled. A listener that throws is logged; the others still run.
    void ReceiveCustomEvent(const CustomEventArgs& args);

private:
    struct Entry {
        Token token;
        std::string eventName;
        Listener listener;
    };

    std::vector<Entry> _listeners;
    Token _nextToken = 0;
    int _delivering = 0;
    bool _dirty = false;
};

} // namespace Engine
