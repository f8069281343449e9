/*
 * Keeps one registered component per type T in the runtime's shared SingletonState. A component
 * registers itself in OnCreate and unregisters in OnDestroy, while Instance() searches the scene
 * only when nothing is registered yet. The reference and the _exists flag are set and cleared
 * together, because Exists() reads the flag alone.
 */
#pragma once

#include "core/patterns/singleton_state.h"

namespace Veltra::Patterns {

// A component that belongs to a scene; found, never created.
template <typename T>
class SceneManager : public Engine::Component {
public:
    static T* Instance() {
        auto& state = State::Get();
        if (T* current = state._instance.Get()) return current;
        std::lock_guard lock(state._lock);
        // Checked again under the lock, since another thread may have registered one while this
        // one waited.
        if (T* current = state._instance.Get()) return current;
        auto found = Engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            state._instance = found.front();
            state._exists = true;
            if (found.size() >= 2)
                Engine::Debug::LogError("[SceneManager] Something went really wrong  - there should never be more "
                                        "than 1 singleton! Reopenning the scene might fix it.");
        }
        // None when the search found nothing; the next call then searches again.
        return state._instance.Get();
    }
    static bool Exists() {
        const auto* state = State::Find();
        return state && state->_exists;
    }

protected:
    void OnCreate() override {
        auto& state = State::Get();
        Engine::Debug::Log("[SceneManager] Awake for SceneManager named " + GetGameObject()->GetName());
        T* current = state._instance.Get();
        if (current && current != static_cast<T*>(this)) {
            // A second component takes its whole game object with it, not just itself.
            Engine::Object::Destroy(GetGameObject());
            return;
        }
        state._instance = static_cast<T*>(this);
        state._exists = true;
    }
    void OnDestroy() override {
        auto& state = State::Get();
        // A rejected duplicate is destroyed too, and must not clear the registration of the first.
        if (state._instance.Get() == static_cast<T*>(this)) {
            state._instance = nullptr;
            state._exists = false;
        }
    }

private:
    using State = internal::SingletonState<T>;
};

} // namespace Veltra::Patterns
