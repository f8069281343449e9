#pragma once

#include "core/patterns/resource_path_attribute.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <mutex>
#include <string>

namespace Veltra::Patterns::internal {

// The shared fields of one closed pattern type, owned by the engine runtime: each runtime
// (tests make many; the game one) starts with no instance.
template <typename T>
struct SingletonState {
    Engine::Weak<T> _instance;
    bool _exists = false;
    bool applicationIsQuitting = false;
    std::mutex _lock;

    static SingletonState& Get() { return Engine::Runtime::RunState<SingletonState>(); }
    // None outside a runtime, where no instance can exist.
    static const SingletonState* Find() { return Engine::Runtime::TryRunState<SingletonState>(); }
};

// An object made from T's template at `path`, or an empty object with a T when the template is
// missing or its root lacks T (which would otherwise leave the instance none for good).
template <typename T>
T* InstantiateOrCreate(const std::string& path, const std::string& emptyName, bool warnOnFallback) {
    if (auto* objectTemplate = Engine::Resources::Load<Engine::ObjectTemplate>(path)) {
        if (Engine::GameObject* made = Engine::Instantiate(objectTemplate)) {
            if (T* component = made->GetComponent<T>()) return component;
            Engine::Object::DestroyImmediate(made);
        }
    }
    if (warnOnFallback)
        Engine::Debug::LogWarning("[Singleton] Could not load object " + Engine::Types::FullName<T>() +
                                  " from Resources, instantiating new one");
    return Engine::GameObject::Create(emptyName)->AddComponent<T>();
}

} // namespace Veltra::Patterns::internal
