/*
 * Gives out one component per type T, looked for in the shared state, then in the scene, then made
 * through InstantiateOrCreate. The object is not marked to outlive its scene, so once it is
 * destroyed the next Instance() finds or makes another. The lock is held during creation and is
 * not recursive, so code run by that creation must not call Instance() for the same T.
 */
#pragma once

#include "core/patterns/singleton_state.h"

namespace Veltra::Patterns {

// A scene-scoped component made from its template (or empty) when none is live.
template <typename T>
class SceneManagerResource : public Engine::Component {
public:
    static T* Instance() {
        auto& state = State::Get();
        std::lock_guard lock(state._lock);
        if (state._instance) return state._instance.Get();
        if (T* found = Engine::FindObjectOfType<T>()) {
            state._instance = found;
            return found;
        }
        const std::string fullName = Engine::Types::FullName<T>();
        // False keeps the fallback to an empty object silent, as having no template is normal
        // here.
        T* made = internal::InstantiateOrCreate<T>(ResourcePathOf<T>(), fullName, false);
        made->GetGameObject()->SetName("(resource) " + fullName);
        state._instance = made;
        return made;
    }
    static bool Exists() {
        const auto* state = State::Find();
        return state && state->_instance;
    }

protected:
    void OnDestroy() override {
        auto& state = State::Get();
        if (state._instance.Get() == static_cast<T*>(this)) state._instance = nullptr;
    }

private:
    using State = internal::SingletonState<T>;
};

} // namespace Veltra::Patterns
