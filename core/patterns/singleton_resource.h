#pragma once

#include "core/patterns/resource_path_attribute.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <mutex>

namespace Veltra::Patterns {

// A persistent component made from its built-in resource template on first request; its
// object survives scene loads and lives to the end of the process.
template <typename T>
class SingletonResource : public Engine::Component {
public:
    static T* Instance() {
        Reset();
        if (_exists) return _instance.Get();
        std::lock_guard lock(Lock());
        if (_exists) return _instance.Get();
        if (T* found = Engine::FindObjectOfType<T>()) {
            _instance = found;
            Engine::Debug::Log("[Singleton] Using instance already created: " + found->GetGameObject()->GetName());
        } else {
            _instance = Create();
        }
        _exists = true;
        return _instance.Get();
    }
    static bool Exists() {
        Reset();
        return _exists;
    }
    static std::string ResourcePath() { return ResourcePathOf<T>(); }

protected:
    void OnDestroy() override {}

private:
    static T* Create() {
        const std::string fullName = Engine::Types::FullName<T>();
        Engine::GameObject* object = nullptr;
        T* component = nullptr;
        if (auto* objectTemplate = Engine::Resources::Load<Engine::ObjectTemplate>(ResourcePath())) {
            object = Engine::Instantiate(objectTemplate);
            component = object ? object->GetComponent<T>() : nullptr;
            // A template without T on its root would leave the instance none for good: fall back.
            if (object && !component) {
                Engine::Object::DestroyImmediate(object);
                object = nullptr;
            }
        }
        if (!component) {
            Engine::Debug::LogWarning("[Singleton] Could not load object " + fullName +
                                      " from Resources, instantiating new one");
            object = Engine::GameObject::Create(fullName);
            component = object->AddComponent<T>();
        }
        object->SetName("(resource) " + fullName);
        Engine::Debug::Log(object->GetName() + " We are telling the singleton to not dont destroy on load");
        Engine::Object::DontDestroyOnLoad(object);
        return component;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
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
