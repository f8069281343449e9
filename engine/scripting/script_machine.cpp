/*
 * Keeps listeners under tokens and runs those whose event name matches. Removal during a delivery
 * only zeroes the token; the entry is erased when the outermost delivery ends, because erasing
 * sooner would shift the indices being walked. _delivering counts deliveries nested in one
 * another, as a listener may trigger a further event on the same machine.
 */
#include "engine/scripting/script_machine.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <exception>

namespace Engine {

ScriptMachine::Token ScriptMachine::AddCustomEventListener(std::string_view eventName, Listener listener) {
    if (!listener) {
        Debug::LogError(format("[ScriptMachine] a listener for '{}' needs something to call", eventName));
        return 0;
    }
    // Incrementing first makes 1 the first token, which leaves 0 free to mean both a refused
    // listener and a removed entry.
    const Token token = ++_nextToken;
    _listeners.push_back({token, std::string(eventName), std::move(listener)});
    return token;
}

void ScriptMachine::RemoveCustomEventListener(Token token) {
    if (token == 0) return;
    for (auto& entry : _listeners)
        if (entry.token == token) {
            entry.token = 0;
            _dirty = true;
        }
    if (_delivering == 0 && _dirty) {
        std::erase_if(_listeners, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }
}

int ScriptMachine::ListenerCount() const {
    return static_cast<int>(std::count_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return e.token != 0; }));
}

void ScriptMachine::ReceiveCustomEvent(const CustomEventArgs& args) {
    if (!IsActiveAndEnabled()) return;
    const Weak<ScriptMachine> self(this);
    ++_delivering;
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index, not reference: a listener may add others and move the storage.
        if (_listeners[i].token == 0 || _listeners[i].eventName != args.Name()) continue;
        // Runs a copy, so the callable stays alive if the call moves the list's storage.
        Listener listener = _listeners[i].listener;
        try {
            listener(args);
        } catch (const std::exception& e) {
            Debug::LogError(format("[ScriptMachine] '{}' failed in custom event '{}': {}",
                                   GetGameObject() ? GetGameObject()->GetName() : GetName(), args.Name(), e.what()));
        }
        // The listener may have destroyed this machine; no member, _delivering included, may be
        // touched after that.
        if (!self) return;
    }
    if (--_delivering == 0 && _dirty) {
        std::erase_if(_listeners, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }
}

} // namespace Engine
