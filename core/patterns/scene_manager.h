#pragma once

#include "engine/core/component.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <mutex>

namespace Veltra::Patterns {

// A component that belongs to a scene; found, never created.
template <typename T>
class SceneManager : public Engine::Component {
public:
    static T* Instance() {
        Reset();
        if (T* current = _instance.Get()) return current;
        std::lock_guard lock(Lock());
        if (T* current = _instance.Get()) return current;
        auto found = Engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            _instance = found.front();
            _exists = true;
            if (found.size() >= 2)
                Engine::Debug::LogError("[SceneManager] Something went really wrong  - there should never be more "
                                        "than 1 singleton! Reopenning the scene might fix it.");
        }
        return _instance.Get();
    }
    static bool Exists() {
        Reset();
        return _exists;
    }

protected:
    void OnCreate() override {
        Reset();
        Engine::Debug::Log("[SceneManager] Awake for SceneManager named " + GetGameObject()->GetName());
        T* current = _instance.Get();
        if (current && current != static_cast<T*>(this)) {
            Engine::Object::Destroy(GetGameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        _exists = true;
    }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) {
            _instance = nullptr;
            _exists = false;
        }
    }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    // Statics outlive a runtime; what they held belongs to the one that made it.
    static void Reset() {
        if (_runtimeId == Engine::Runtime::CurrentId()) return;
        _runtimeId = Engine::Runtime::CurrentId();
        _instance = nullptr;
        _exists = false;
    }
    static inline Engine::Weak<T> _instance;
    static inline bool _exists = false;
    static inline std::uint64_t _runtimeId = 0;
};

} // namespace Veltra::Patterns
