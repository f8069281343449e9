/*
 * Finds or makes one component per type T and then answers from the shared state. The first
 * successful Instance() sets _exists, and this class does not clear it again, so later calls skip
 * both the lock and the search. The template path comes from ResourcePath(), and a missing
 * template gives an empty object and a warning.
 */
#pragma once

#include "core/patterns/singleton_state.h"

namespace Veltra::Patterns {

// A persistent component made from its built-in resource template on first request; its
// object survives scene loads and lives to the end of the process.
template <typename T>
class SingletonResource : public Engine::Component {
public:
    static T* Instance() {
        auto& state = State::Get();
        if (state._exists) return state._instance.Get();
        std::lock_guard lock(state._lock);
        // A thread that waited for the lock may find the work already done; without this check it
        // would search again.
        if (state._exists) return state._instance.Get();
        if (T* found = Engine::FindObjectOfType<T>()) {
            state._instance = found;
            Engine::Debug::Log("[Singleton] Using instance already created: " + found->GetGameObject()->GetName());
        } else {
            const std::string fullName = Engine::Types::FullName<T>();
            T* made = internal::InstantiateOrCreate<T>(ResourcePath(), fullName, true);
            Engine::GameObject* object = made->GetGameObject();
            object->SetName("(resource) " + fullName);
            Engine::Debug::Log(object->GetName() + " We are telling the singleton to not dont destroy on load");
            Engine::Object::DontDestroyOnLoad(object);
            state._instance = made;
        }
        // Set last, because a caller that sees the flag returns _instance without taking the lock.
        state._exists = true;
        return state._instance.Get();
    }
    static bool Exists() {
        const auto* state = State::Find();
        return state && state->_exists;
    }
    static std::string ResourcePath() { return ResourcePathOf<T>(); }

protected:
    // Leaves the shared state alone, unlike the other patterns, since the object is meant to last
    // as long as the process.
    void OnDestroy() override {}

private:
    using State = internal::SingletonState<T>;
};

} // namespace Veltra::Patterns
