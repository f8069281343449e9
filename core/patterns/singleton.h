#pragma once

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <mutex>

namespace Veltra::Patterns {

// A persistent component made on first request (no template); none once the application quits.
template <typename T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        Reset();
        std::lock_guard lock(Lock());
        if (!_instance && !applicationIsQuitting) {
            if (T* found = Engine::FindObjectOfType<T>()) {
                _instance = found;
            } else {
                Engine::GameObject* object = Engine::GameObject::Create("(singleton) " + Engine::Types::FullName<T>());
                _instance = object->AddComponent<T>();
                Engine::Object::DontDestroyOnLoad(object);
            }
        }
        return _instance.Get();
    }
    static bool Exists() {
        Reset();
        return static_cast<bool>(_instance);
    }

    static inline bool applicationIsQuitting = false;

protected:
    void OnCreate() override {
        Reset();
        if (!_instance)
            _instance = static_cast<T*>(this);
        else if (_instance.Get() != static_cast<T*>(this))
            Engine::Object::Destroy(GetGameObject());
    }
    void OnDestroy() override {
        Engine::Debug::Log("Destroying singleton: " + GetGameObject()->GetName());
        if (_instance.Get() == static_cast<T*>(this)) {
            Engine::Debug::Log("Clearing instance reference: " + GetGameObject()->GetName());
            _instance = nullptr;
        }
    }
    void OnApplicationQuit() override {
        Engine::Debug::Log("OnApplicationQuit: " + GetGameObject()->GetName());
        applicationIsQuitting = true;
    }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static void Reset() {
        if (_runtimeId == Engine::Runtime::CurrentId()) return;
        _runtimeId = Engine::Runtime::CurrentId();
        _instance = nullptr;
        applicationIsQuitting = false;
    }
    static inline Engine::Weak<T> _instance;
    static inline std::uint64_t _runtimeId = 0;
};

} // namespace Veltra::Patterns
