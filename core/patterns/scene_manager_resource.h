#pragma once

#include "core/patterns/resource_path_attribute.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <mutex>

namespace Veltra::Patterns {

// A scene-scoped component made from its template (or empty) when none is live.
template <typename T>
class SceneManagerResource : public Engine::Component {
public:
    static T* Instance() {
        Reset();
        std::lock_guard lock(Lock());
        if (_instance) return _instance.Get();
        if (T* found = Engine::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        Engine::GameObject* object = nullptr;
        T* component = nullptr;
        if (auto* objectTemplate = Engine::Resources::Load<Engine::ObjectTemplate>(ResourcePathOf<T>())) {
            object = Engine::Instantiate(objectTemplate);
            component = object ? object->GetComponent<T>() : nullptr;
            if (object && !component) {
                Engine::Object::DestroyImmediate(object);
                object = nullptr;
            }
        }
        if (!component) {
            object = Engine::GameObject::Create(Engine::Types::FullName<T>());
            component = object->AddComponent<T>();
        }
        object->SetName("(resource) " + Engine::Types::FullName<T>());
        _instance = component;
        return component;
    }
    static bool Exists() {
        Reset();
        return static_cast<bool>(_instance);
    }

protected:
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance = nullptr;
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
    }
    static inline Engine::Weak<T> _instance;
    static inline std::uint64_t _runtimeId = 0;
};

} // namespace Veltra::Patterns
