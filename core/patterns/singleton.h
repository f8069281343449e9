/*
 * Keeps one component per type T for the run, either adopted from the scene or made on a new
 * object that outlives scene loads. Instance() and OnCreate both fill the shared reference, so a
 * component placed in a scene by hand can become the instance before anyone asks. The lock is held
 * while the object is made and is not recursive, so code run by that creation must not call
 * Instance() for the same T.
 */
#pragma once

#include "core/patterns/singleton_state.h"

namespace Veltra::Patterns {

// A persistent component made on first request (no template); none once the application quits.
template <typename T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        auto& state = State::Get();
        std::lock_guard lock(state._lock);
        // Quitting only stops the search and the creation; an instance that is still live is
        // returned as before.
        if (!state._instance && !state.applicationIsQuitting) {
            if (T* found = Engine::FindObjectOfType<T>()) {
                state._instance = found;
            } else {
                Engine::GameObject* object = Engine::GameObject::Create("(singleton) " + Engine::Types::FullName<T>());
                state._instance = object->AddComponent<T>();
                Engine::Object::DontDestroyOnLoad(object);
            }
        }
        return state._instance.Get();
    }
    static bool Exists() {
        const auto* state = State::Find();
        return state && state->_instance;
    }
    static bool ApplicationIsQuitting() {
        const auto* state = State::Find();
        return state && state->applicationIsQuitting;
    }

protected:
    void OnCreate() override {
        auto& state = State::Get();
        // The first component to arrive wins; a later one destroys its own game object.
        if (!state._instance)
            state._instance = static_cast<T*>(this);
        else if (state._instance.Get() != static_cast<T*>(this))
            Engine::Object::Destroy(GetGameObject());
    }
    void OnDestroy() override {
        auto& state = State::Get();
        Engine::Debug::Log("Destroying singleton: " + GetGameObject()->GetName());
        // False for a duplicate on its way out, which leaves the real instance registered.
        if (state._instance.Get() == static_cast<T*>(this)) {
            Engine::Debug::Log("Clearing instance reference: " + GetGameObject()->GetName());
            state._instance = nullptr;
        }
    }
    void OnApplicationQuit() override {
        Engine::Debug::Log("OnApplicationQuit: " + GetGameObject()->GetName());
        // Without this flag, a late request during shutdown would make a new object after the old
        // one was destroyed.
        State::Get().applicationIsQuitting = true;
    }

private:
    using State = internal::SingletonState<T>;
};

} // namespace Veltra::Patterns
