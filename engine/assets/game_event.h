/*
 * Carries values from raisers to listeners through a shared asset, so the two sides need not know
 * each other. A raise passes its value and optional source to the callbacks in the event's list.
 * The listener component adds a callback when enabled, which forwards to its wired response, and
 * takes it out when disabled using the token it kept.
 */
#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <string>

namespace Engine {

// A global event object that components raise and listen to. `T` is the value it carries
// (void for none); the raiser may name itself as the source.
template <typename T = void>
class GameEvent : public AssetType<GameEvent<T>> {
public:
    using Callback = std::function<void(const T&, Object* source)>;
    using Token = typename CallbackList<const T&, Object*>::Token;

    void Raise(const T& value, Object* source = nullptr) { _listeners.Invoke(value, source); }
    // The token is the only handle to this callback: keep it for RemoveListener.
    Token AddListener(Callback callback) { return _listeners.Add(std::move(callback)); }
    void RemoveListener(Token token) { _listeners.Remove(token); }
    std::size_t ListenerCount() const { return _listeners.Count(); }

private:
    CallbackList<const T&, Object*> _listeners;
};

// A separate specialisation is needed because `const void&` is not a type; callbacks here receive
// just the source.
template <>
class GameEvent<void> : public AssetType<GameEvent<void>> {
public:
    using Callback = std::function<void(Object* source)>;
    using Token = CallbackList<Object*>::Token;

    void Raise(Object* source = nullptr) { _listeners.Invoke(source); }
    Token AddListener(Callback callback) { return _listeners.Add(std::move(callback)); }
    void RemoveListener(Token token) { _listeners.Remove(token); }
    std::size_t ListenerCount() const { return _listeners.Count(); }

private:
    CallbackList<Object*> _listeners;
};

using VoidGameEvent = GameEvent<void>;
using IntGameEvent = GameEvent<int>;
using FloatGameEvent = GameEvent<float>;
using StringGameEvent = GameEvent<std::string>;
using ObjectGameEvent = GameEvent<Object*>;

// Hands what its event raises to its wired response while it is enabled.
template <typename T = void>
class GameEventListener : public Component {
public:
    // Read only in OnEnable. Assigning another event while enabled changes nothing until the
    // component is disabled and enabled again.
    Weak<GameEvent<T>> gameEvent;
    WiredEvent<const T&> response;

protected:
    // With no live event nothing is added and `_listening` stays empty, so the later disable does
    // nothing. The callback holds a bare `this`, so it must be removed before the component goes.
    // The source is dropped here.
    void OnEnable() override {
        if (auto* e = gameEvent.Get())
            _token = e->AddListener([this](const T& value, Object*) { response.Invoke(value); });
        _listening = gameEvent.Get();
    }
    void OnDisable() override {
        // Uses the event actually subscribed to, since `gameEvent` may have changed meanwhile; a
        // token means something only to the list that issued it. An event destroyed in between
        // reads as null and is skipped.
        if (auto* e = _listening.Get()) e->RemoveListener(_token);
        _listening = nullptr;
    }

private:
    Weak<GameEvent<T>> _listening;
    typename GameEvent<T>::Token _token = 0;
};

template <>
class GameEventListener<void> : public Component {
public:
    Weak<GameEvent<void>> gameEvent;
    WiredEvent<> response;

protected:
    void OnEnable() override {
        if (auto* e = gameEvent.Get()) _token = e->AddListener([this](Object*) { response.Invoke(); });
        _listening = gameEvent.Get();
    }
    void OnDisable() override {
        if (auto* e = _listening.Get()) e->RemoveListener(_token);
        _listening = nullptr;
    }

private:
    Weak<GameEvent<void>> _listening;
    GameEvent<void>::Token _token = 0;
};

} // namespace Engine
